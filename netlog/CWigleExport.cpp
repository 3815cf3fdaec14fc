/*
 * Writes a log as WiGLE CSV: the pre-header line, the column header, then one row for each record
 * the export rules let through. WriteWigleCsv drives it: CExportRules hands each chosen record to
 * a callback, where AppendRow builds the row from the field helpers. One string and one time
 * converter serve the whole export, so the string is cleared before each row. The two leading
 * lines are written even when no record follows.
 */
#include "netlog/CWigleExport.h"

#include "netlog/CExportRules.h"
#include "netlog/CUtcConverter.h"
#include "netlog/CsvFields.h"
#include "netlog/TextFormat.h"
#include "wifi/WifiChannel.h"

#include <sys/utsname.h>

namespace {

// The fourteen columns stand in the order in which AppendRow appends its fields; a change to one
// needs the same change to the other.
const char* const kHeader = "MAC,SSID,AuthMode,FirstSeen,Channel,Frequency,RSSI,CurrentLatitude,CurrentLongitude,"
                            "AltitudeMeters,AccuracyMeters,RCOIs,MfgrId,Type\r\n";

// A GPS receiver's horizontal accuracy is about five metres per unit of HDOP.
constexpr int64_t kMetresPerHdop = 5;

// A value of the pre-header, whose fields are split at commas: commas and line breaks become spaces.
std::string PreHeaderValue(const char* text)
{
    std::string value = text;
    for (char& c : value)
        if (c == ',' || c == '\r' || c == '\n')
            c = ' ';
    return value;
}

const char* Capability(uint32_t security)
{
    switch (security) {
    case 0:
        return "";
    case 3:
        return "[WPA-PSK-TKIP]";
    case 6:
        return "[WPA2-PSK-CCMP]";
    // Any value but 0, 3 and 6 counts as WEP, the grouping ExportOptions uses for exportWep.
    default:
        return "[WEP]";
    }
}

void AppendRow(std::string& line, const CNetworkRecord& r, CUtcConverter& utc)
{
    const WifiChannel channel = ChannelOf(r.channel);
    AppendMac(line, r.bssid, ':');
    line += ',';
    // The name is the row's one free text, so it alone goes through CsvField.
    line += CWigleExport::CsvField(Utf8Text(CExportRules::Ssid(r)));
    line += ',';
    line += CWigleExport::AuthMode(r);
    line += ',';
    utc.AppendSpaced(line, r.firstSeen);
    line += ',';
    AppendDecimal(line, channel.number);
    line += ',';
    AppendDecimal(line, channel.frequencyMhz);
    line += ',';
    AppendDecimal(line, r.bestRssi);
    line += ',';
    AppendFixed6(line, r.latitude);
    line += ',';
    AppendFixed6(line, r.longitude);
    line += ",0,";
    // The 64-bit constant widens the product, so no 32-bit hdop can overflow it; an hdop of 2
    // gives 10.
    AppendDecimal(line, kMetresPerHdop * r.hdop);
    line += ",,,WIFI\r\n";
}

} // namespace

std::string CWigleExport::PreHeader()
{
    struct utsname machine {};
    // After a failed uname the struct is cleared, so every key is still written, with an empty
    // value.
    if (::uname(&machine) != 0)
        machine = utsname{};
    // The machine's name is left out: it is nobody's business in a file that is uploaded.
    return "WigleWifi-1.6,appRelease=1.6.2,model=" + PreHeaderValue(machine.machine) +
           ",release=" + PreHeaderValue(machine.release) + ",device=" + PreHeaderValue(machine.sysname) +
           ",display=" + PreHeaderValue(machine.version) + ",board=" + PreHeaderValue(machine.machine) +
           ",brand=" + PreHeaderValue(machine.sysname) + ",star=Sol,body=3,subBody=0\r\n";
}

std::string CWigleExport::AuthMode(const CNetworkRecord& record)
{
    return std::string(Capability(record.security)) + (record.infrastructureMode == 0 ? "[IBSS]" : "[ESS]");
}

std::string CWigleExport::CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    return CsvFields::QuotedField(text);
}

void CWigleExport::WriteWigleCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    out << PreHeader() << kHeader;
    std::string line;
    CUtcConverter utc;
    CExportRules(log, CExportRules::Unshifted(options), 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        line.clear();
        AppendRow(line, r, utc);
        out << line;
    });
}
