/*
 * Turns the text of a WiGLE CSV file into sightings and counts what became of its rows. Read takes
 * the lines in a fixed order: the WigleWifi- line, the column names, then the data. FindColumns
 * maps the names to positions once, and the later row helpers look fields up through that map. A
 * row that fails a check is counted and traced while reading goes on; only a bad first line or
 * header ends the call with report.problem set.
 */
#include "netlog/CWigleCsvReader.h"

#include "netlog/CCsvReader.h"
#include "netlog/CsvFields.h"
#include "platform/base/MacText.h"
#include "platform/base/TextScanner.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Trace.h"

#include <array>
#include <optional>

namespace {

constexpr std::string_view kMagic = "WigleWifi-";

enum Column : size_t {
    kMac,
    kSsid,
    kAuthMode,
    kFirstSeen,
    kChannel,
    kFrequency,
    kRssi,
    kLatitude,
    kLongitude,
    kAccuracy,
    kType,
    kColumns
};
constexpr std::array<std::string_view, kColumns> kColumnNames = {
    "MAC",       "SSID", "AuthMode",        "FirstSeen",        "Channel",
    "Frequency", "RSSI", "CurrentLatitude", "CurrentLongitude", "AccuracyMeters",
    "Type"};
// Columns that the earliest versions lack.
constexpr bool IsOptional(size_t column)
{
    // Only these two may be missing from the header or from the end of a row; ReadRow then takes
    // them as 0.
    return column == kFrequency || column == kAccuracy;
}
// Larger than any row's size, so the bounds check in Field also yields an empty text for a column
// the header lacks.
constexpr size_t kAbsent = SIZE_MAX;

// Our own export estimates the accuracy as five metres per unit of HDOP; reading it back undoes that.
constexpr double kMetresPerHdop = 5.0;

using ColumnIndex = std::array<size_t, kColumns>;

// Where each column stands in the header; the name of the first required one missing otherwise.
std::optional<ColumnIndex> FindColumns(const std::vector<std::string>& header, std::string* missing)
{
    // Names must match exactly, apart from blanks around them. When a name occurs twice, the first
    // column wins, and unknown names are passed over.
    ColumnIndex index;
    index.fill(kAbsent);
    for (size_t i = 0; i < header.size(); ++i)
        for (size_t c = 0; c < kColumns; ++c)
            if (index[c] == kAbsent && Trim(header[i]) == kColumnNames[c])
                index[c] = i;
    for (size_t c = 0; c < kColumns; ++c) {
        if (index[c] == kAbsent && !IsOptional(c)) {
            *missing = kColumnNames[c];
            return std::nullopt;
        }
    }
    return index;
}

// True when the row reaches every required column.
bool HasRequiredFields(const std::vector<std::string>& row, const ColumnIndex& index)
{
    for (size_t c = 0; c < kColumns; ++c)
        if (!IsOptional(c) && index[c] >= row.size())
            return false;
    return true;
}

std::string_view Field(const std::vector<std::string>& row, const ColumnIndex& index, Column column)
{
    const size_t at = index[column];
    return at < row.size() ? Trim(row[at]) : std::string_view();
}

// The row as a sighting; the reason otherwise, naming the column but none of the row's bytes, which are
// anybody's broadcast.
bool ReadRow(const std::vector<std::string>& row, const ColumnIndex& index, CsvSighting* s, const char** reason)
{
    // All numbers are parsed before the checks, which run in order, so the reason names the first
    // one that fails. On failure *s may be partly filled and must be dropped.
    auto field = [&](Column column) { return Field(row, index, column); };
    const std::string_view authMode = field(kAuthMode);
    std::optional<int64_t> channel = CsvFields::Integer(field(kChannel));
    std::optional<int64_t> frequency =
        field(kFrequency).empty() ? std::optional<int64_t>(0) : CsvFields::Integer(field(kFrequency));
    std::optional<int64_t> rssi = CsvFields::Integer(field(kRssi));
    std::optional<double> latitude = CsvFields::Decimal(field(kLatitude));
    std::optional<double> longitude = CsvFields::Decimal(field(kLongitude));
    std::optional<double> accuracy =
        field(kAccuracy).empty() ? std::optional<double>(0.0) : CsvFields::Decimal(field(kAccuracy));
    if (!ParseMacText(field(kMac), &s->bssid))
        *reason = "MAC is no MAC address";
    else if (!CsvFields::UtcTime(field(kFirstSeen), &s->time))
        *reason = "FirstSeen is no time";
    else if (!channel || !frequency)
        *reason = "Channel or Frequency is no number";
    else if (!rssi || *rssi < CsvFields::kMinRssi || *rssi > CsvFields::kMaxRssi)
        *reason = "RSSI is no signal in dBm";
    else if (!latitude || !longitude || !CsvFields::IsPosition(*latitude, *longitude))
        *reason = "CurrentLatitude or CurrentLongitude is no position";
    else if (!accuracy || *accuracy < 0.0 || *accuracy > 1e6)
        *reason = "AccuracyMeters is no distance";
    else {
        // Indexes the row directly, so HasRequiredFields must have passed before ReadRow is
        // called.
        s->ssid = Utf8ToWide(row[index[kSsid]]); // as it stands: blanks around a name are part of it
        s->channel = CNetworkSightings::StoredChannel(*channel, *frequency);
        s->rssi = static_cast<int32_t>(*rssi);
        s->security = CWigleCsvReader::SecurityOfAuthMode(authMode);
        s->infrastructureMode = CWigleCsvReader::ModeOfAuthMode(authMode);
        s->latitude = *latitude;
        s->longitude = *longitude;
        // The fraction is cut off: 12 metres give 2, and anything under 5 metres gives 0. The
        // limit of 1e6 metres above keeps the result at 200000 or less.
        s->hdop = static_cast<int32_t>(*accuracy / kMetresPerHdop);
        return true;
    }
    return false;
}

} // namespace

bool CWigleCsvReader::IsWigleCsv(std::string_view text)
{
    return CsvFields::WithoutByteOrderMark(text).starts_with(kMagic);
}

CsvReadReport CWigleCsvReader::Read(std::string_view text, const std::string& fileName, CNetworkSightings* sightings)
{
    CsvReadReport report;
    CCsvReader csv(text);
    std::vector<std::string> row;
    // The call to Next consumes the WigleWifi- line, so that the following one returns the column
    // names.
    if (!IsWigleCsv(text) || !csv.Next(&row)) {
        report.problem = "is not a WiGLE CSV file (no WigleWifi- line)";
        return report;
    }
    std::string missing;
    std::optional<ColumnIndex> index = csv.Next(&row) ? FindColumns(row, &missing) : std::nullopt;
    if (!index) {
        // An empty name means that the text ended before a header line; otherwise FindColumns has
        // stored the first required column it lacked.
        report.problem =
            missing.empty() ? "has no column names after its WigleWifi- line" : "has no " + missing + " column";
        return report;
    }
    const size_t before = sightings->Records().size();
    while (csv.Next(&row)) {
        // A blank line arrives as one empty field and is skipped without counting as a bad row.
        if (row.size() == 1 && row[0].empty())
            continue;
        const std::string_view type = Field(row, *index, kType);
        // Completeness is tested first because a row cut off inside its type, say at "WI", would
        // otherwise count as another radio's. An empty type is treated as WIFI.
        if (csv.RowComplete() && !type.empty() && type != "WIFI") {
            ++report.otherKindRows;
            continue;
        }
        CsvSighting sighting;
        // This reason stands when ReadRow is not reached, that is, when the row is incomplete or
        // lacks a required field.
        const char* reason = "the row is cut short";
        if (csv.RowComplete() && HasRequiredFields(row, *index) && ReadRow(row, *index, &sighting, &reason)) {
            sightings->Add(sighting);
            ++report.networkRows;
        } else {
            ++report.badRows;
            PlatformTrace("%s:%u: row skipped: %s", fileName.c_str(), csv.Line(), reason);
        }
    }
    // Counts the records this call added, not those that sightings held before it.
    report.networks = static_cast<uint32_t>(sightings->Records().size() - before);
    return report;
}

uint32_t CWigleCsvReader::SecurityOfAuthMode(std::string_view authMode)
{
    // The strongest scheme is looked for first, so a mixed "[WPA-PSK-TKIP][WPA2-PSK-CCMP]" gives
    // 6, not 3. The hyphen in "[WPA-" keeps that test from matching "[WPA2-". A text without any
    // of these marks, such as "[ESS]" or an empty one, counts as open, 0.
    for (std::string_view strong : {"[WPA2-", "[RSN-", "[WPA3-", "[SAE", "[OWE"})
        if (authMode.find(strong) != std::string_view::npos)
            return 6;
    if (authMode.find("[WPA-") != std::string_view::npos)
        return 3;
    if (authMode.find("[WEP]") != std::string_view::npos)
        return 1;
    return 0;
}

uint32_t CWigleCsvReader::ModeOfAuthMode(std::string_view authMode)
{
    // Only an [IBSS] mark, an ad hoc network, gives 0; an empty text gives 1, infrastructure.
    return authMode.find("[IBSS]") != std::string_view::npos ? 0 : 1;
}
