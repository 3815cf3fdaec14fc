#pragma once
// The exports that mapping tools share: GPX 1.1 waypoints and a GeoJSON (RFC 7946) FeatureCollection of
// points. Both are UTF-8 and name each network's maker; the layouts are described in docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/CVendorLookup.h"
#include "netlog/ExportOptions.h"

#include <ostream>
#include <string>

class CGeoExport {
public:
    static void WriteGpx(const CNetworkLog& log, std::ostream& out, const ExportOptions& options,
                         CVendorLookup& vendors);
    static void WriteGeoJson(const CNetworkLog& log, std::ostream& out, const ExportOptions& options,
                             CVendorLookup& vendors);

    // Text as XML character data or an attribute value: the five markup characters as entities, and
    // every character XML 1.0 does not allow as U+FFFD.
    static std::string XmlText(std::u16string_view text);
};
