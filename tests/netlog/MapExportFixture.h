#pragma once
// The log of the map export tests (KML and OV2), and the same log with the records that the peers'
// readers must cope with.

#include "NetworkLogFixture.h"
#include "netlog/CKmlExport.h"
#include "netlog/COv2Export.h"

#include <sstream>
#include <string>

class MapExportFixture : public NetworkLogFixture {
protected:
    void FillFixture()
    {
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 0x001122334455, u"Home", 6, -55, 47.4979, 19.0402)));
        ASSERT_TRUE(m_log.InsertRecord(Record(1, 0x0a0b0c0d0e0f, u"A&B", 0, -60, -33.5, -70.25)));
        ASSERT_TRUE(m_log.InsertRecord(Record(2, 0x0a0b0c0d0e10, u"NoFix", 0, -60, 0.0, 0.0)));
    }

    std::string Kml(const ExportOptions& options, WStringView path = u"maps/A&B.kml")
    {
        std::ostringstream out;
        CKmlExport::WriteKml(m_log, out, path, options);
        return out.str();
    }

    std::string Ov2(const ExportOptions& options = ExportOptions())
    {
        std::ostringstream out;
        COv2Export::WriteOv2(m_log, out, options);
        return out.str();
    }
};

class MapExportReaders : public MapExportFixture {
protected:
    void SetUp() override
    {
        MapExportFixture::SetUp();
        FillFixture();
        ASSERT_TRUE(m_log.InsertRecord(Record(3, 0x0a0b0c0d0e20, u"Corner Cafe", 1, -80, 51.5007, -0.1246)));
        // A damaged file's position, which gpsbabel would reject the whole file for.
        ASSERT_TRUE(m_log.InsertRecord(Record(5, 0x0a0b0c0d0e40, u"Damaged", 0, -60, 1e308, 19.0)));
    }
};
