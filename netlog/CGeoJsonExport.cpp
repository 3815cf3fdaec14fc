/*
 * Streams the log as one GeoJSON FeatureCollection, a feature at a time. CExportRules picks the
 * records, AppendGeoJsonFeature builds each one's text, and a single CUtcConverter serves all the
 * times.
 */
#include "netlog/CGeoJsonExport.h"

#include "netlog/CExportRules.h"
#include "netlog/CUtcConverter.h"
#include "netlog/TextFormat.h"
#include "platform/base/JsonString.h"
#include "platform/base/MacText.h"
#include "platform/sys/CodePage.h"
#include "wifi/WifiChannel.h"

namespace {

// A time property: the ISO 8601 UTC text, or null for a stored value that names no date.
void AppendJsonTime(std::string& text, const char* name, double oleDate, CUtcConverter& utc)
{
    text += ",\"";
    text += name;
    text += "\":";
    std::string time;
    text += utc.AppendIso(time, oleDate) ? "\"" + time + "\"" : "null";
}

void AppendGeoJsonFeature(std::string& text, const CNetworkRecord& r, CVendorLookup& vendors, CUtcConverter& utc)
{
    const WifiChannel channel = ChannelOf(r.channel);
    text += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[";
    // GeoJSON wants longitude before latitude.
    AppendFixed6(text, r.longitude);
    text += ',';
    AppendFixed6(text, r.latitude);
    text += "]},\"properties\":{\"ssid\":";
    text += JsonQuoted(CExportRules::Ssid(r));
    text += ",\"mac\":\"";
    AppendMac(text, r.bssid, ':');
    text += "\",\"channel\":";
    AppendDecimal(text, channel.number);
    text += ",\"frequency\":";
    if (channel.frequencyMhz != 0)
        AppendDecimal(text, channel.frequencyMhz);
    else
        text += "null";
    // SecurityName returns one of four fixed words, so plain quotes do; the name and the vendor
    // are free text and go through JsonQuoted.
    text += ",\"security\":\"";
    text += CExportRules::SecurityName(r.security);
    text += "\",\"bestRssi\":";
    AppendDecimal(text, r.bestRssi);
    AppendJsonTime(text, "firstSeen", r.firstSeen, utc);
    AppendJsonTime(text, "lastSeen", r.lastSeen, utc);
    text += ",\"vendor\":";
    text += JsonQuoted(Utf8ToWide(vendors.Vendor(r.bssid)));
    text += "}}";
}

} // namespace

void CGeoJsonExport::WriteGeoJson(const CNetworkLog& log, std::ostream& out, const ExportOptions& options,
                                  CVendorLookup& vendors)
{
    out << "{\"type\":\"FeatureCollection\",\"features\":[";
    std::string text;
    CUtcConverter utc;
    bool first = true;
    // With shifting off, the latitude passed in equals the record's own, so the callback ignores
    // it.
    CExportRules(log, CExportRules::Unshifted(options), 0.0).ForEachExported([&](const CNetworkRecord& r, double) {
        // The separator goes before each feature but the first, which leaves no trailing comma;
        // with no records the array is simply empty.
        text = first ? "\n" : ",\n";
        first = false;
        AppendGeoJsonFeature(text, r, vendors, utc);
        out << text;
    });
    out << "\n]}\n";
}
