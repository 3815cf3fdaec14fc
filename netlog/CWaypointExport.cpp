#include "netlog/CWaypointExport.h"

#include "netlog/CExportRules.h"
#include "netlog/TextFormat.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/OleDate.h"

#include <algorithm>

namespace {

// OziExplorer's stand-in for a comma inside a field.
constexpr char kOziComma = static_cast<char>(209);

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* const kKismetHeader =
    "Network;NetType;ESSID;BSSID;Info;Channel;Cloaked;Encryption;Decrypted;MaxRate;MaxSeenRate;Beacon;LLC;Data;"
    "Crypt;Weak;Total;Carrier;Encoding;FirstTime;LastTime;BestQuality;BestSignal;BestNoise;GPSMinLat;GPSMinLon;"
    "GPSMinAlt;GPSMinSpd;GPSMaxLat;GPSMaxLon;GPSMaxAlt;GPSMaxSpd;GPSBestLat;GPSBestLon;GPSBestAlt;DataSize;IPType;"
    "IP;\r\n";

std::string Ansi(WStringView text)
{
    return WideToMultiByte(CP_ACP, text);
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Separators inside a name, and line breaks that would start a new waypoint, become one stand-in.
std::string ReplaceSeparators(std::string text, std::string_view separators, char standIn)
{
    for (char& c : text)
        if (IsLineBreak(c) || separators.find(c) != std::string_view::npos)
            c = standIn;
    return text;
}

// A name inside double quotation marks: quotes are doubled, line breaks become "-".
std::string QuotedCsvField(const std::string& text)
{
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += "\"\"";
        else
            field += IsLineBreak(c) ? '-' : c;
    }
    return field + "\"";
}

const char* OziSecurity(uint32_t security)
{
    switch (security) {
    case 0:
        return "/Open";
    case 3:
        return "/WPA";
    case 6:
        return "/WPA2";
    default:
        return "/WEP";
    }
}

const char* KismetEncryption(uint32_t security)
{
    switch (security) {
    case 0:
        return "None;";
    case 3:
        return "WEP,TKIP,WPA,PSK;";
    case 6:
        return "WEP,WPA,PSK,AES-CCM;";
    default:
        return "WEP;";
    }
}

std::string OziText(WStringView text)
{
    return ReplaceSeparators(Ansi(text), ",", kOziComma);
}

} // namespace

int32_t CWaypointExport::OziBackground(const CNetworkRecord& record)
{
    const int64_t steps = std::max<int64_t>(0, -50 - static_cast<int64_t>(record.bestRssi));
    const uint32_t faded = static_cast<uint32_t>(6 * steps);
    uint32_t red, green, blue;
    if (record.security == 0) {
        red = faded, green = 255, blue = faded;
    } else if (record.security == 3 || record.security == 6) {
        red = 255, green = faded, blue = faded;
    } else {
        red = faded, green = faded, blue = 255;
    }
    return static_cast<int32_t>(red + 256u * green + 65536u * blue);
}

std::string CWaypointExport::KismetTime(double oleDate)
{
    SYSTEMTIME t;
    if (!VariantTimeToSystemTime(oleDate, &t) || t.wDayOfWeek > 6 || t.wMonth < 1 || t.wMonth > 12)
        return ";";
    std::string text;
    AppendFormat(text, "%s %s %02d %02d:%02d:%02d %04d;", kWeekdays[t.wDayOfWeek], kMonths[t.wMonth - 1], t.wDay,
                 t.wHour, t.wMinute, t.wSecond, t.wYear);
    return text;
}

void CWaypointExport::WriteOziWaypoints(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    out << "OziExplorer CE Waypoint File Version 1.0\r\n"
           "WGS 84\r\n"
           "Reserved 2\r\n"
           "Reserved 3\r\n";
    std::string line;
    CExportRules(log, options, kWaypointShiftStep).ForEachExported([&](const CNetworkRecord& r, double latitude) {
        line.clear();
        AppendFormat(line, "-1,%s,%f,%f,0.0,0,1,0,16777215,", OziText(CExportRules::ExportName(r, options)).c_str(),
                     latitude, r.longitude);
        AppendFormat(line, "%d,", OziBackground(r));
        if (options.fullName)
            AppendFormat(line, "%ddB", r.bestRssi);
        else
            AppendFormat(line, "%s/%ddB", OziText(CExportRules::Ssid(r)).c_str(), r.bestRssi);
        line += OziSecurity(r.security);
        const BYTE* m = r.bssid;
        AppendFormat(line, "/%02x-%02x-%02x-%02x-%02x-%02x,", m[0], m[1], m[2], m[3], m[4], m[5]);
        line += "0,0,0,-777,8,0,17,0,10.0,2,,,\r\n";
        out << line;
    });
}

void CWaypointExport::WriteGarminCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    std::string line;
    CExportRules(log, options, kWaypointShiftStep).ForEachExported([&](const CNetworkRecord& r, double latitude) {
        line.clear();
        AppendFormat(line, "%f, %f, ", r.longitude, latitude);
        line += QuotedCsvField(Ansi(CExportRules::ExportName(r, options)));
        line += "\r\n";
        out << line;
    });
}

void CWaypointExport::WriteKismetCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    out << kKismetHeader;
    ExportOptions unshifted = options;
    unshifted.shiftIdentical = false;
    uint16_t number = 1;
    std::string line;
    CExportRules(log, unshifted, 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        // A quote would open a quoted field in CSV readers and swallow the records that follow.
        const std::string name = ReplaceSeparators(Ansi(CExportRules::ExportName(r, options)), ";,\"", '-');
        const BYTE* m = r.bssid;
        line.clear();
        AppendFormat(line, "%u;infrastructure;%s;%02x:%02x:%02x:%02x:%02x:%02x;", unsigned(number), name.c_str(), m[0],
                     m[1], m[2], m[3], m[4], m[5]);
        AppendFormat(line, ";%u;No;", r.channel);
        line += KismetEncryption(r.security);
        line += "No;0;0;0;0;0;0;0;0;;;";
        line += KismetTime(r.firstSeen);
        line += KismetTime(r.lastSeen);
        AppendFormat(line, "0;%d;0;%f;%f;0;%f;", r.bestRssi, r.latitude, r.longitude, double(r.hdop));
        AppendFormat(line, "%f;%f;0;%f;", r.latitude, r.longitude, double(r.hdop));
        AppendFormat(line, "%f;%f;0;0;None;0.0.0.0;\r\n", r.latitude, r.longitude);
        out << line;
        ++number; // after 65535 it wraps to 0, as the format's 16-bit counter does
    });
}
