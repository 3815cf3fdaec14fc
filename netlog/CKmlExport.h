#pragma once
// The Google Earth export: a KML document of one placemark per network. The layout is described in
// docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/ExportOptions.h"
#include "platform/base/WString.h"

#include <ostream>
#include <string>

class CKmlExport {
public:
    // path becomes the document's name.
    static void WriteKml(const CNetworkLog& log, std::ostream& out, WStringView path, const ExportOptions& options);

    // Text for the KML document as UTF-8: every character that XML 1.0 does not allow, a lone
    // surrogate, and the four markup characters & " < > become "-".
    static std::string KmlText(WStringView text);

    // The icon's colour as KML writes it, alpha first: opaque at -50 dBm and stronger, 6 steps fainter
    // per dB below, held at 03 from -92 dBm down so that it stays two digits and the network visible.
    static std::string KmlColor(const CNetworkRecord& record);
};
