/*
 * Turns the access point section of an airodump-ng CSV into sightings. Read checks the header
 * through IsAirodumpCsv, then takes raw lines from CCsvReader::NextLine, because the unquoted
 * names do not suit its field parser. ReadRow splits and checks each line and fills one
 * CsvSighting from it. A row that fails is counted, traced and skipped, and reading goes on with
 * the next one.
 */
#include "netlog/CAirodumpCsvReader.h"

#include "netlog/CCsvReader.h"
#include "netlog/CsvFields.h"
#include "platform/base/MacText.h"
#include "platform/base/TextScanner.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Trace.h"

#include <vector>

namespace {

constexpr std::string_view kHeaderStart = "BSSID, First time seen, Last time seen, channel";
constexpr std::string_view kStationsStart = "Station MAC";

// BSSID, First time seen, Last time seen, channel, Speed, Privacy, Cipher, Authentication, Power,
// # beacons, # IV, LAN IP, ID-length, ESSID, Key.
enum Column : size_t { kBssid = 0, kFirstSeen = 1, kLastSeen = 2, kChannel = 3, kPrivacy = 5, kPower = 8, kEssid = 13 };
// The least a whole row splits into; each comma inside a name adds one more.
constexpr size_t kColumns = 15;
// What airodump-ng writes as the Power of a network whose frames carried no signal.
constexpr int64_t kNoPower = -1;

// The fields are views into line, not copies: Essid subtracts their data pointers from line's, so
// they must come from the same text. Empty fields are kept, which holds the column numbers steady.
std::vector<std::string_view> SplitAtCommas(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// The name between ID-length and Key, written after ", ".
std::string_view Essid(std::string_view line, const std::vector<std::string_view>& fields)
{
    // Finds the name by offsets, since its own commas split it too. For " Cafe, Bar" the row has
    // 16 fields: begin is the start of field 13, end is the comma before the last field, and the
    // cut gives back both halves with the comma between them. Only one leading space goes, so a
    // name that itself begins with a space keeps it.
    const size_t begin = static_cast<size_t>(fields[kEssid].data() - line.data());
    const size_t end = static_cast<size_t>(fields.back().data() - line.data()) - 1;
    std::string_view name = line.substr(begin, end - begin);
    return name.starts_with(' ') ? name.substr(1) : name;
}

// On false, reason is set and first may be partly filled, as the checks write into it while they
// run; Read therefore hands in a fresh sighting for each row.
bool ReadRow(std::string_view line, CsvSighting* first, double* lastSeen, const char** reason)
{
    const std::vector<std::string_view> f = SplitAtCommas(line);
    if (f.size() < kColumns) {
        *reason = "the row is cut short";
        return false;
    }
    auto field = [&](Column column) { return Trim(f[column]); };
    std::optional<int64_t> channel = CsvFields::Integer(field(kChannel));
    std::optional<int64_t> power = CsvFields::Integer(field(kPower));
    if (!ParseMacText(field(kBssid), &first->bssid))
        *reason = "BSSID is no MAC address";
    else if (!CsvFields::LocalTime(field(kFirstSeen), &first->time) ||
             !CsvFields::LocalTime(field(kLastSeen), lastSeen))
        *reason = "First time seen or Last time seen is no time";
    else if (!channel)
        *reason = "channel is no number";
    else if (!power || *power < CsvFields::kMinRssi || *power > CsvFields::kMaxRssi)
        *reason = "Power is no signal in dBm";
    else if (*power == kNoPower)
        // As a best signal, -1 dBm would beat every real one when the network is merged with a log.
        *reason = "Power is -1: airodump-ng heard no signal of it";
    else {
        first->ssid = Utf8ToWide(Essid(line, f));
        first->channel = CNetworkSightings::StoredChannel(*channel, 0);
        first->rssi = static_cast<int32_t>(*power);
        first->security = CAirodumpCsvReader::SecurityOfPrivacy(field(kPrivacy));
        // The file does not say whether a network is an access point or an ad hoc peer.
        first->infrastructureMode = 1;
        return true;
    }
    return false;
}

} // namespace

bool CAirodumpCsvReader::IsAirodumpCsv(std::string_view text)
{
    text = CsvFields::WithoutByteOrderMark(text);
    const size_t start = text.find_first_not_of("\r\n");
    return start != std::string_view::npos && text.substr(start).starts_with(kHeaderStart);
}

CsvReadReport CAirodumpCsvReader::Read(std::string_view text, const std::string& fileName, CNetworkSightings* sightings)
{
    CsvReadReport report;
    if (!IsAirodumpCsv(text)) {
        report.problem = "is not an airodump-ng CSV file (no BSSID, First time seen line)";
        return report;
    }
    CCsvReader lines(text);
    std::string_view line;
    // Ends on the header line, which IsAirodumpCsv has already found, so the next line taken is
    // the first network.
    while (lines.NextLine(&line) && !line.starts_with(kHeaderStart)) {
    }
    // Networks are counted by how much the record list grows, so they can differ from networkRows.
    const size_t before = sightings->Records().size();
    while (lines.NextLine(&line) && !line.empty() && !line.starts_with(kStationsStart)) {
        CsvSighting sighting;
        double lastSeen = 0.0;
        const char* reason = "";
        if (!ReadRow(line, &sighting, &lastSeen, &reason)) {
            ++report.badRows;
            PlatformTrace("%s:%u: row skipped: %s", fileName.c_str(), lines.Line(), reason);
            continue;
        }
        sightings->Add(sighting);
        // The second sighting differs from the first in its time alone; signal, channel and name
        // are the same.
        sighting.time = lastSeen;
        sightings->Add(sighting);
        ++report.networkRows;
    }
    report.networks = static_cast<uint32_t>(sightings->Records().size() - before);
    return report;
}

uint32_t CAirodumpCsvReader::SecurityOfPrivacy(std::string_view privacy)
{
    // The order of the tests matters: "WPA" is also part of "WPA2" and "WPA3", so the stronger
    // names are looked for first. "WPA2 WPA" gives 6 and plain "WPA" gives 3.
    for (std::string_view strong : {"WPA2", "WPA3", "OWE"})
        if (privacy.find(strong) != std::string_view::npos)
            return 6;
    if (privacy.find("WPA") != std::string_view::npos)
        return 3;
    if (privacy.find("WEP") != std::string_view::npos)
        return 1;
    // Reached by "OPN" and by an empty or unknown text alike.
    return 0;
}
