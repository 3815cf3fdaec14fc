#pragma once
// An OGC GeoPackage 1.3 of the log's networks, which QGIS and GDAL open directly: one point layer
// "networks" in EPSG:4326 with the GeoJSON export's properties as columns, and an R-tree spatial index.
// The layout is described in docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/CVendorLookup.h"
#include "netlog/ExportOptions.h"

#include <cstdint>
#include <string>

class CGeoPackageExport {
public:
    // The whole file's bytes; false, with *error saying why, when the database could not be built.
    static bool BuildGeoPackage(const CNetworkLog& log, const ExportOptions& options, CVendorLookup& vendors,
                                std::string* bytes, std::string* error);

    // A point as a GeoPackage geometry blob: the standard header (magic "GP", version 0, little-endian
    // flags without an envelope, the SRS id 4326), then the point in little-endian WKB.
    static constexpr size_t kPointBlobSize = 8 + 21;
    static void PointBlob(double longitude, double latitude, uint8_t* blob);
};
