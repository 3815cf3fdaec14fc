// The readers of other mappers' CSV files: RFC 4180 rows, the security and channel rules, airodump-ng's
// unquoted names, and the gathering of rows into one record per network.

#include "netlog/CAirodumpCsvReader.h"
#include "netlog/CCsvReader.h"
#include "netlog/CNetworkSightings.h"
#include "netlog/CWigleCsvReader.h"
#include "netlog/CsvFields.h"

#include <gtest/gtest.h>

namespace {

// line is the line of the text on which the row starts, counted from 1, and complete is false when
// a quote is still open at the end of the text. The defaulted comparison lets whole row lists be
// compared at once.
struct Row {
    std::vector<std::string> fields;
    uint32_t line;
    bool complete;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(std::string_view text)
{
    CCsvReader csv(text);
    std::vector<Row> rows;
    std::vector<std::string> fields;
    // Line and RowComplete describe the row that Next has just read, so they are taken before the
    // next call. The fields are copied because the same vector is filled again.
    while (csv.Next(&fields))
        rows.push_back({fields, csv.Line(), csv.RowComplete()});
    return rows;
}

TEST(CsvReadersTest, RowsAreReadAsRfc4180WritesThem)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    } cases[] = {
        {"quoted comma, quote and line break",
         "a,\"b,\"\"c\"\"\r\nd\",e\r\nf\r\n",
         {{{"a", "b,\"c\"\r\nd", "e"}, 1, true}, {{"f"}, 3, true}}},
        {"byte order mark, LF and CR line ends",
         "\xEF\xBB\xBFx,y\ny\rz",
         {{{"x", "y"}, 1, true}, {{"y"}, 2, true}, {{"z"}, 3, true}}},
        {"empty fields and an empty line",
         ",a,\r\n\r\nb,",
         {{{"", "a", ""}, 1, true}, {{""}, 2, true}, {{"b", ""}, 3, true}}},
        {"a quote left open to the end", "a,\"b\r\nc", {{{"a", "b\r\nc"}, 1, false}}},
        {"text after a closing quote", "\"a\"b,c", {{{"ab", "c"}, 1, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.text), c.rows) << c.name;
}

// What the exports quote comes back whole, as one field, from the reader.
TEST(CsvReadersTest, AQuotedFieldIsReadBackAsItWas)
{
    for (std::string_view text : {"", "plain", "a,b", "say \"hi\"", "\"", "\"\"", "line\r\nbreak\n", " , "}) {
        const std::string field = CsvFields::QuotedField(text);
        EXPECT_EQ(Rows(field), (std::vector<Row>{{{std::string(text)}, 1, true}})) << field;
    }
}

TEST(CsvReadersTest, SecurityAndTypeFollowTheFilesWords)
{
    // The two readers look for different words. WiGLE modes count only inside brackets, so a bare
    // WPA gives 0 there and 3 for airodump-ng. RSN and SAE mean 6 to the WiGLE reader alone. Where
    // WPA2 and WPA stand together, as in a mixed network, the airodump-ng reader takes the
    // stronger, 6.
    const struct {
        const char* words;
        uint32_t wigle;
        uint32_t airodump;
    } cases[] = {
        {"[WPA2-PSK-CCMP][ESS]", 6, 6},
        {"[RSN-SAE-CCMP][ESS]", 6, 0},
        {"[WPA3-SAE-CCMP]", 6, 6},
        {"[SAE]", 6, 0},
        {"[OWE][ESS]", 6, 6},
        {"[WPA-PSK-TKIP][ESS]", 3, 3},
        {"[WEP][ESS]", 1, 1},
        {"[ESS]", 0, 0},
        {"", 0, 0},
        {"WPA2 WPA", 0, 6},
        {"WPA", 0, 3},
        {"OPN", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CWigleCsvReader::SecurityOfAuthMode(c.words), c.wigle) << c.words;
        EXPECT_EQ(CAirodumpCsvReader::SecurityOfPrivacy(c.words), c.airodump) << c.words;
    }
    EXPECT_EQ(CWigleCsvReader::ModeOfAuthMode("[WEP][IBSS]"), 0u);
    EXPECT_EQ(CWigleCsvReader::ModeOfAuthMode("[ESS]"), 1u);
}

TEST(CsvReadersTest, ChannelsAreStoredAsTheAdapterClassStoresThem)
{
    // The frequency tells bands apart that reuse a number: channel 1 is stored as 1 at 2412 MHz
    // but as 709 at 5955 MHz. Without a frequency the number decides, and 36 and 165 become 554
    // and 683, both 518 higher. A frequency that fits no band is ignored, and numbers of 0 or
    // below are stored as 0.
    const struct {
        int64_t number, frequency;
        uint32_t stored;
    } cases[] = {{1, 2412, 1}, {14, 2484, 15}, {36, 5180, 554}, {1, 5955, 709}, {14, 0, 14},
                 {36, 0, 554}, {165, 0, 683},  {0, 0, 0},       {-1, 0, 0},     {6, 999999, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(CNetworkSightings::StoredChannel(c.number, c.frequency), c.stored) << c.number << " " << c.frequency;
}

TEST(CsvReadersTest, AirodumpNamesAreEverythingBetweenIdLengthAndKey)
{
    // The first name contains commas and quotes without any quoting. It is 11 characters long
    // although its ID-length column says 13, so that column does not decide where the name ends.
    // The third row breaks off after two fields.
    const std::string text =
        "\r\nBSSID, First time seen, Last time seen, channel, Speed, Privacy, Cipher, Authentication, Power, "
        "# beacons, # IV, LAN IP, ID-length, ESSID, Key\r\n"
        "00:0A:00:00:00:01, 2024-05-10 14:00:00, 2024-05-10 14:05:00,  6,  54, WPA2, CCMP, PSK, -42, 12, 0,"
        "   0.  0.  0.  0,  13, a, b ,c \"d\", \r\n"
        "00:0A:00:00:00:02, 2024-05-10 14:00:00, 2024-05-10 14:00:00, 36,  54, OPN, ,   , -60, 3, 0,"
        "   0.  0.  0.  0,   0, , \r\n"
        "00:0A:00:00:00:03, 2024-05-10 14:00:00\r\n"
        "\r\nStation MAC, First time seen, Last time seen, Power, # packets, BSSID, Probed ESSIDs\r\n"
        "00:0B:00:00:00:01, 2024-05-10 14:00:00, 2024-05-10 14:00:00, -29, 20, (not associated) ,\r\n";
    CNetworkSightings sightings;
    const CsvReadReport report = CAirodumpCsvReader::Read(text, "a.csv", &sightings);
    EXPECT_EQ(report.problem, "");
    // The short row is counted as bad and the reading goes on. The station table after the blank
    // line counts neither as networks nor as bad rows.
    EXPECT_EQ(report.networkRows, 2u);
    EXPECT_EQ(report.badRows, 1u);
    ASSERT_EQ(sightings.Records().size(), 2u);
    const CNetworkRecord& named = sightings.Records()[0];
    EXPECT_EQ(WString(named.ssid), u"a, b ,c \"d\"");
    EXPECT_EQ(named.bestRssi, -42);
    EXPECT_EQ(named.security, 6u);
    // Times are in days, so the five minutes between the two sightings are 300 / 86400.
    EXPECT_NEAR(named.lastSeen - named.firstSeen, 300.0 / 86400, 1e-6);
    EXPECT_EQ(WString(sightings.Records()[1].ssid), u"");
    EXPECT_EQ(sightings.Records()[1].channel, 554u);
}

TEST(CsvReadersTest, RowsGatherAsTheLogsMergeOfScansWouldGatherThem)
{
    CNetworkSightings sightings;
    // One sighting is reused for all three calls, so a field that is not set again keeps its
    // value: the third still has longitude 19, and its latitude of 0 alone makes it count as
    // having no position.
    CsvSighting s;
    s.bssid = {0, 1, 2, 3, 4, 5};
    s.ssid = u"Net";
    s.rssi = -50;
    s.time = 100.0;
    sightings.Add(s); // strongest, but no position
    s.rssi = -70;
    s.time = 99.0;
    s.latitude = 47.5;
    s.longitude = 19.0;
    sightings.Add(s); // the first position wins although it is weaker; an earlier time is no newer row
    s.rssi = -60;
    s.time = 101.0;
    s.latitude = 0.0;
    s.ssid = u"Renamed";
    sightings.Add(s); // stronger again, without a position: the place stays
    ASSERT_EQ(sightings.Records().size(), 1u);
    const CNetworkRecord& r = sightings.Records()[0];
    // The best signal is -60 and not the -50 of the first row. That row had no position, so the
    // first row with one restarts the best at its own -70, and the third row then raises it to
    // -60.
    EXPECT_EQ(r.bestRssi, -60);
    EXPECT_EQ(r.worstRssi, -70);
    // The current signal and the name come from the row with the latest time, 101.0, while
    // firstSeen takes the earliest time even though that row was added second.
    EXPECT_EQ(r.rssi, -60);
    EXPECT_EQ(WString(r.ssid), u"Renamed");
    EXPECT_EQ(r.latitude, 47.5);
    EXPECT_EQ(r.firstSeen, 99.0);
    EXPECT_EQ(r.lastSeen, 101.0);
}

} // namespace
