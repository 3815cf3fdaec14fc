/*
 * Writes the networks of a log as text lines in three waypoint and network list formats. In each
 * writer CExportRules picks the records and calls back for each exported one; the callback builds
 * its line in a reused string and streams it. Names are converted to the system code page first
 * and then made fit for the format, by replacing characters or by quoting. The Ozi and Garmin
 * writers print the latitude handed to the callback, the Kismet writer the one stored in the
 * record.
 */
#include "netlog/CWaypointExport.h"

#include "netlog/CExportRules.h"
#include "netlog/CsvFields.h"
#include "netlog/TextFormat.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/OleDate.h"
#include "wifi/WifiChannel.h"

#include <algorithm>

namespace {

// OziExplorer's stand-in for a comma inside a field.
constexpr char kOziComma = static_cast<char>(209);

// Indexed by wDayOfWeek, where Sunday is 0; kMonths is indexed by wMonth - 1. Fixed English names
// keep the output independent of the user's locale.
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Names 38 columns, each closed by a semicolon, the last one too. WriteKismetCsv fills them by
// position, so a column added or moved here needs the same change in its rows.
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
    // No separators are passed because the quotation marks already protect commas.
    return CsvFields::QuotedField(ReplaceSeparators(text, "", '-'));
}

// Codes 0, 3 and 6 have their own text; any other value, such as the 1 that the WiGLE reader
// stores for WEP, takes the default.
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

// Takes the same codes as OziSecurity. Each text brings its own closing semicolon; the commas
// inside do not split the field.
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
    // Conversion comes first because kOziComma is a byte of the output, not a character of the
    // wide text.
    return ReplaceSeparators(Ansi(text), ",", kOziComma);
}

} // namespace

int32_t CWaypointExport::OziBackground(const CNetworkRecord& record)
{
    // One step per dB below -50 and none for stronger signals. The 64-bit subtraction cannot
    // overflow, even for the lowest 32-bit value.
    const int64_t steps = std::max<int64_t>(0, -50 - static_cast<int64_t>(record.bestRssi));
    // An open network at -80 has 30 steps, so red and blue are 180 beside a green of 255: weaker
    // signals look paler. From -93 down the value is 258 or more and carries into the next
    // component.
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
    // The weekday and month are checked because both index the name tables below.
    if (!VariantTimeToSystemTime(oleDate, &t) || t.wDayOfWeek > 6 || t.wMonth < 1 || t.wMonth > 12)
        return ";";
    std::string text = kWeekdays[t.wDayOfWeek];
    text += ' ';
    text += kMonths[t.wMonth - 1];
    text += ' ';
    AppendPadded(text, t.wDay, 2);
    text += ' ';
    AppendPadded(text, t.wHour, 2);
    text += ':';
    AppendPadded(text, t.wMinute, 2);
    text += ':';
    AppendPadded(text, t.wSecond, 2);
    text += ' ';
    AppendPadded(text, t.wYear, 4);
    text += ';';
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
        line = "-1,";
        line += OziText(CExportRules::ExportName(r, options));
        line += ',';
        AppendFixed6(line, latitude);
        line += ',';
        AppendFixed6(line, r.longitude);
        line += ",0.0,0,1,0,16777215,";
        AppendDecimal(line, OziBackground(r));
        line += ',';
        // Without full names the SSID leads the description, as in "cafe/-70dB/WPA2/" followed by
        // the MAC.
        if (!options.fullName) {
            line += OziText(CExportRules::Ssid(r));
            line += '/';
        }
        AppendDecimal(line, r.bestRssi);
        line += "dB";
        line += OziSecurity(r.security);
        line += '/';
        AppendMac(line, r.bssid, '-');
        line += ",0,0,0,-777,8,0,17,0,10.0,2,,,\r\n";
        out << line;
    });
}

void CWaypointExport::WriteGarminCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    std::string line;
    CExportRules(log, options, kWaypointShiftStep).ForEachExported([&](const CNetworkRecord& r, double latitude) {
        line.clear();
        // Longitude comes before latitude here, the reverse of the Ozi line.
        AppendFixed6(line, r.longitude);
        line += ", ";
        AppendFixed6(line, latitude);
        line += ", ";
        line += QuotedCsvField(Ansi(CExportRules::ExportName(r, options)));
        line += "\r\n";
        out << line;
    });
}

void CWaypointExport::WriteKismetCsv(const CNetworkLog& log, std::ostream& out, const ExportOptions& options)
{
    out << kKismetHeader;
    uint16_t number = 1;
    std::string line;
    // Positions are exported unshifted, so the callback ignores its latitude argument and uses
    // r.latitude.
    CExportRules(log, CExportRules::Unshifted(options), 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        // A quote would open a quoted field in CSV readers and swallow the records that follow.
        const std::string name = ReplaceSeparators(Ansi(CExportRules::ExportName(r, options)), ";,\"", '-');
        line.clear();
        AppendDecimal(line, number);
        line += ";infrastructure;";
        line += name;
        line += ';';
        AppendMac(line, r.bssid, ':');
        line += ";;";
        AppendDecimal(line, ChannelOf(r.channel).number);
        line += ";No;";
        line += KismetEncryption(r.security);
        // Decrypted is "No", the eight columns from MaxRate to Total are 0, and Carrier and
        // Encoding stay empty.
        line += "No;0;0;0;0;0;0;0;0;;;";
        line += KismetTime(r.firstSeen);
        line += KismetTime(r.lastSeen);
        line += "0;";
        AppendDecimal(line, r.bestRssi);
        line += ";0;";
        // Lowest, highest and best position are all the one stored; the speed columns carry the HDOP.
        for (int column = 0; column < 3; ++column) {
            AppendFixed6(line, r.latitude);
            line += ';';
            AppendFixed6(line, r.longitude);
            line += ";0;";
            // The GPSBest group has no speed column, so the third round ends after the altitude.
            if (column < 2) {
                AppendFixed6(line, r.hdop);
                line += ';';
            }
        }
        line += "0;None;0.0.0.0;\r\n";
        out << line;
        ++number; // after 65535 it wraps to 0, as the format's 16-bit counter does
    });
}
