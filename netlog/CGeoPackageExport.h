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
    // Writes the GeoPackage to path. The database is built in a temporary file beside it, which replaces
    // path only once it is complete and on the disk; false, with *failure (when given) saying why, and
    // path untouched otherwise.
    static bool WriteGeoPackage(const CNetworkLog& log, const std::string& path, const ExportOptions& options,
                                CVendorLookup& vendors, WriteFailure* failure = nullptr);

    // A point as a GeoPackage geometry blob: the standard header (magic "GP", version 0, little-endian
    // flags without an envelope, the SRS id 4326), then the point in little-endian WKB.
    static constexpr size_t kPointBlobSize = 8 + 21;
    static void PointBlob(double longitude, double latitude, uint8_t* blob);
};
