/*
 * Streams the log's networks as GPX waypoints. WriteGpx writes the root element and gives
 * CExportRules a visitor; for each record the rules hand it, AppendGpxWaypoint fills a text buffer
 * that then goes to the stream. Network and vendor names pass through XmlText before they enter
 * the markup, while numbers and MAC addresses are appended directly.
 */
#include "netlog/CGpxExport.h"

#include "netlog/CExportRules.h"
#include "netlog/CUtcConverter.h"
#include "netlog/TextFormat.h"
#include "platform/base/CharacterClass.h"
#include "platform/base/MacText.h"
#include "platform/base/Utf16.h"
#include "platform/base/Utf8.h"
#include "platform/sys/CodePage.h"
#include "wifi/WifiChannel.h"

namespace {

// "channel 36 (5 GHz)", or the stored value alone when it names no channel.
void AppendChannelText(std::string& out, uint32_t stored)
{
    const WifiChannel channel = ChannelOf(stored);
    out += "channel ";
    AppendDecimal(out, channel.number);
    if (channel.band != WifiBand::Unknown) {
        out += " (";
        out += BandText(channel.band);
        out += ')';
    }
}

void AppendGpxWaypoint(std::string& text, const CNetworkRecord& r, const ExportOptions& options, CVendorLookup& vendors,
                       CUtcConverter& utc)
{
    std::string mac;
    AppendMac(mac, r.bssid, ':');
    text += "  <wpt lat=\"";
    AppendFixed6(text, r.latitude);
    text += "\" lon=\"";
    AppendFixed6(text, r.longitude);
    text += "\">\n";
    std::string time;
    // When the time cannot be converted, the whole element is left out instead of being written
    // empty.
    if (utc.AppendIso(time, r.firstSeen))
        text += "    <time>" + time + "</time>\n";
    text += "    <name>";
    // A hidden network goes by its MAC address, which needs no escaping; an SSID can hold markup
    // characters and does.
    text += CExportRules::HasHiddenName(r) ? mac : CGpxExport::XmlText(CExportRules::ExportName(r, options));
    text += "</name>\n    <desc>" + mac + ", ";
    AppendChannelText(text, r.channel);
    text += ", ";
    text += CExportRules::SecurityName(r.security);
    text += ", best ";
    AppendDecimal(text, r.bestRssi);
    text += " dBm";
    const std::string_view vendor = vendors.Vendor(r.bssid);
    // Without a known vendor the description simply ends after the signal, as in "best -70 dBm".
    if (!vendor.empty())
        text += ", " + CGpxExport::XmlText(Utf8ToWide(vendor));
    text += "</desc>\n    <sym>";
    text += r.security == 0 ? "Flag, Green" : "Flag, Red";
    text += "</sym>\n  </wpt>\n";
}

} // namespace

std::string CGpxExport::XmlText(std::u16string_view text)
{
    std::string out;
    // Works on code points and not on UTF-16 units, so a character outside the BMP reaches
    // AppendUtf8 whole. The ampersand in "A&B" becomes a five-character entity, which makes the
    // text 7 characters long.
    ForEachCharacter(text, [&](char32_t c) {
        switch (c) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        case U'\'':
            out += "&apos;";
            break;
        default:
            AppendUtf8(out, IsXmlChar(c) ? c : kReplacementCharacter);
        }
    });
    return out;
}

void CGpxExport::WriteGpx(const CNetworkLog& log, std::ostream& out, const ExportOptions& options,
                          CVendorLookup& vendors)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"Quendal\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    std::string text;
    CUtcConverter utc;
    // The visitor ignores its second argument, the latitude from the rules, and the waypoint uses
    // the record's own.
    CExportRules(log, CExportRules::Unshifted(options), 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        text.clear();
        AppendGpxWaypoint(text, r, options, vendors, utc);
        out << text;
    });
    out << "</gpx>\n";
}
