#pragma once
// The GPX 1.1 export: one waypoint per network, in UTF-8, naming each network's maker. The layout is
// described in docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/CVendorLookup.h"
#include "netlog/ExportOptions.h"

#include <ostream>
#include <string>

class CGpxExport {
public:
    static void WriteGpx(const CNetworkLog& log, std::ostream& out, const ExportOptions& options,
                         CVendorLookup& vendors);

    // Text as XML character data or an attribute value: the five markup characters as entities, and
    // every character XML 1.0 does not allow as U+FFFD.
    static std::string XmlText(std::u16string_view text);
};
