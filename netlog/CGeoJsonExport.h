#pragma once
// The GeoJSON (RFC 7946) export: a FeatureCollection of one point per network, in UTF-8, naming each
// network's maker. The layout is described in docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/CVendorLookup.h"
#include "netlog/ExportOptions.h"

#include <ostream>

class CGeoJsonExport {
public:
    static void WriteGeoJson(const CNetworkLog& log, std::ostream& out, const ExportOptions& options,
                             CVendorLookup& vendors);
};
