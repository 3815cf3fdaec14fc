/*
 * Writes the log's networks as a KML document with CR LF line ends. WriteKml emits the head, then
 * CExportRules calls back with each record to export and the latitude to draw it at, and
 * AppendPlacemark turns the two into one placemark. Free text goes through KmlText, which replaces
 * characters where the GPX export would escape them, and the signal and security of a record
 * become its colour in KmlColor.
 */
#include "netlog/CKmlExport.h"

#include "netlog/CExportRules.h"
#include "netlog/TextFormat.h"
#include "platform/base/CharacterClass.h"
#include "platform/base/MacText.h"
#include "platform/base/Utf16.h"
#include "platform/sys/CodePage.h"

#include <algorithm>

namespace {

constexpr const char* kKmlNamespace = "http://earth.google.com/kml/2.2";
constexpr const char* kIconUrl = "http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";

const char* SecurityLine(uint32_t security)
{
    // Every value other than 0, 3 and 6 is labelled WEP. KmlColor groups the values the same way,
    // so a new security value has to be handled in both places.
    switch (security) {
    case 0:
        return "Open\r\n";
    case 3:
        return "WPA\r\n";
    case 6:
        return "WPA2\r\n";
    default:
        return "WEP\r\n";
    }
}

int64_t SignalSteps(int32_t bestRssi)
{
    // Counts the dB below -50: -70 gives 20, while -50 and anything stronger give 0. The
    // subtraction is done in 64 bits because -50 minus the lowest int32_t does not fit in 32.
    return std::max<int64_t>(0, -50 - static_cast<int64_t>(bestRssi));
}

void AppendPlacemark(std::string& text, const CNetworkRecord& r, double latitude, const ExportOptions& options)
{
    const std::string color = CKmlExport::KmlColor(r);
    text += "\t<Placemark>\r\n\t<name>";
    text += CKmlExport::KmlText(CExportRules::ExportName(r, options));
    text += "</name>\r\n";
    text += "\t<description>";
    // The description carries the SSID on a line of its own only when the full name is not asked
    // for.
    if (!options.fullName) {
        text += CKmlExport::KmlText(CExportRules::Ssid(r));
        text += "\r\n";
    }
    AppendDecimal(text, r.bestRssi);
    text += "dB\r\n";
    text += SecurityLine(r.security);
    AppendMac(text, r.bssid, '-');
    text += "</description>\r\n";
    text += "\t<Style>\r\n\t<IconStyle>\r\n";
    text += "\t\t<color>" + color + "</color>\r\n";
    text += "\t\t<scale>1.0</scale>\r\n";
    text += std::string("\t\t<Icon><href>") + kIconUrl + "</href></Icon>\r\n";
    text += "\t</IconStyle>\r\n";
    text += "\t<LabelStyle><color>" + color + "</color></LabelStyle>\r\n";
    text += "\t</Style>\r\n";
    // KML puts longitude before latitude. The latitude is the one the export rules passed in,
    // which may differ from r.latitude when identical positions are shifted apart.
    text += "\t<Point><coordinates>";
    AppendFixed6(text, r.longitude);
    text += ',';
    AppendFixed6(text, latitude);
    text += "</coordinates></Point>\r\n";
    text += "\t</Placemark>\r\n\r\n";
}

} // namespace

std::string CKmlExport::KmlText(WStringView text)
{
    WString clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        WCHAR unit = text[i];
        // This test has to come before the one for surrogates below, which would otherwise turn
        // both halves of a valid pair into dashes. The second half is consumed here by the
        // increment.
        if (StartsSurrogatePair(text, i)) {
            clean.push_back(unit);
            clean.push_back(text[++i]);
            continue;
        }
        bool markup = unit == u'&' || unit == u'"' || unit == u'<' || unit == u'>';
        bool loneSurrogate = IsSurrogate(unit);
        clean.push_back(markup || loneSurrogate || !IsXmlChar(unit) ? u'-' : unit);
    }
    return WideToUtf8(clean);
}

std::string CKmlExport::KmlColor(const CNetworkRecord& record)
{
    const int64_t steps = SignalSteps(record.bestRssi);
    // At -70 dBm the 20 steps give 255 - 120 = 135, hex 87. At 42 steps the formula reaches 3 by
    // itself; at 43 it would be -3 and wrap to a huge unsigned number, hence the cutoff.
    const unsigned alpha = steps >= 42 ? 3 : static_cast<unsigned>(255 - 6 * steps);
    unsigned blue = 0, green = 0, red = 0;
    if (record.security == 0)
        green = 0xff;
    else if (record.security == 3 || record.security == 6)
        red = 0xff;
    else
        blue = 0xff;
    std::string color;
    // KML reads colours as alpha, blue, green, red, so reordering this list would swap the colours
    // of WEP and WPA networks.
    for (unsigned component : {alpha, blue, green, red})
        AppendHexByte(color, static_cast<uint8_t>(component));
    return color;
}

void CKmlExport::WriteKml(const CNetworkLog& log, std::ostream& out, WStringView path, const ExportOptions& options)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    text += std::string("<kml xmlns=\"") + kKmlNamespace + "\">\r\n";
    text += "<Document>\r\n";
    text += "<name>" + KmlText(path) + "</name>\r\n";
    out << text;
    CExportRules(log, options, kKmlShiftStep).ForEachExported([&](const CNetworkRecord& r, double latitude) {
        text.clear();
        AppendPlacemark(text, r, latitude, options);
        out << text;
    });
    out << "</Document>\r\n</kml>";
}
