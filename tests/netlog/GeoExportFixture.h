#pragma once
// The log of the GPX and GeoJSON export tests, with a vendor registry of the test's own.

#include "NetworkLogFixture.h"
#include "netlog/CGeoJsonExport.h"
#include "netlog/CGpxExport.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class GeoExportFixture : public NetworkLogFixture {
protected:
    void SetUp() override
    {
        NetworkLogFixture::SetUp();
        std::filesystem::create_directories(m_dir / "ieee");
        std::ofstream(m_dir / "ieee" / "oui.csv")
            << "Registry,Assignment,Organization Name,Organization Address\nMA-L,001122,\"Vendor & \"\"Co\"\"\",x\n";
        m_vendors.emplace((m_dir / "ieee").string());
    }

    std::string Gpx(const ExportOptions& options = ExportOptions())
    {
        std::ostringstream out;
        CGpxExport::WriteGpx(m_log, out, options, *m_vendors);
        return out.str();
    }
    std::string GeoJson()
    {
        std::ostringstream out;
        CGeoJsonExport::WriteGeoJson(m_log, out, ExportOptions(), *m_vendors);
        return out.str();
    }

    // The hostile fixture written through the log's export, as the command line writes it.
    std::string ExportHostile(const char* name, ExportFormat format)
    {
        InsertHostileNames(&m_log);
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(m_log.ExportAs(Utf8ToWide(path), format, ExportOptions()));
        return path;
    }

    ScopedTimeZone m_zone;
    std::optional<CVendorLookup> m_vendors;
};
