#pragma once
// The upload file of the WiGLE database: WiGLE CSV 1.6, UTF-8. The layout is described in
// docs/exports.md.

#include "netlog/CNetworkLog.h"
#include "netlog/ExportOptions.h"

#include <ostream>
#include <string>

class CWigleExport {
public:
    static void WriteWigleCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options);

    // The line before the header, which names the app and the machine that made the file: the machine's
    // values come from uname.
    static std::string PreHeader();

    // "[WPA2-PSK-CCMP][ESS]": the security's capability, then [IBSS] for an ad hoc network or [ESS].
    static std::string AuthMode(const CNetworkRecord& record);

    // A field as RFC 4180 writes it: in double quotes, quotes doubled, when it holds a comma, a quote or a
    // line break; as it is otherwise.
    static std::string CsvField(std::string_view text);
};
