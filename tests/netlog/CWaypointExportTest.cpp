/*
 * Checks the OziExplorer, Garmin CSV and Kismet CSV writers, which share one signature and so can
 * be passed to the helpers as a Writer. Tests insert records into m_log, then compare the whole
 * output through Write or single rows through Lines. The formats differ in header, in how they
 * replace separators inside names and in whether they spread identical positions, so most rules
 * are checked once per format. A last test has gpsbabel read an exported file.
 */
#include "netlog/CWaypointExport.h"
#include "ExternalTool.h"
#include "NetworkLogFixture.h"

#include <vector>

namespace {

using namespace std::string_literals;

// Four lines, which is why the tests pass 4 to Lines for this format; Kismet has one header line
// and Garmin none.
const std::string kOziHead = "OziExplorer CE Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n";
const std::string kOziTail = ",0,0,0,-777,8,0,17,0,10.0,2,,,\r\n";
const std::string kKismetHead =
    "Network;NetType;ESSID;BSSID;Info;Channel;Cloaked;Encryption;Decrypted;MaxRate;MaxSeenRate;Beacon;LLC;Data;"
    "Crypt;Weak;Total;Carrier;Encoding;FirstTime;LastTime;BestQuality;BestSignal;BestNoise;GPSMinLat;GPSMinLon;"
    "GPSMinAlt;GPSMinSpd;GPSMaxLat;GPSMaxLon;GPSMaxAlt;GPSMaxSpd;GPSBestLat;GPSBestLon;GPSBestAlt;DataSize;IPType;"
    "IP;\r\n";
// The last three flags admit networks by their security, so with all of them false no network
// passes.
const ExportOptions kNothing{true, false, false, false, false};
// The first flag at false shortens names and the second at true spreads networks that share a
// position.
const ExportOptions kShortAndShifted{false, true, true, true, true};

using Writer = void (*)(const CNetworkLog&, std::ostream&, const ExportOptions&);

class CWaypointExportTest : public NetworkLogFixture {
protected:
    // The expected outputs list the later insert first, so A&B comes before Home. NoFix lies at 0,
    // 0, which counts as having no position, and gets no row in these three formats.
    void FillFixture()
    {
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 0x001122334455, u"Home", 6, -55, 47.4979, 19.0402)));
        ASSERT_TRUE(m_log.InsertRecord(Record(1, 0x0a0b0c0d0e0f, u"A&B", 0, -60, -33.5, -70.25)));
        ASSERT_TRUE(m_log.InsertRecord(Record(2, 0x0a0b0c0d0e10, u"NoFix", 0, -60, 0.0, 0.0)));
    }

    std::string Write(Writer writer, const ExportOptions& options = ExportOptions())
    {
        std::ostringstream out;
        writer(m_log, out, options);
        return out.str();
    }

    // The lines after the header, without their CR LF.
    std::vector<std::string> Lines(Writer writer, const ExportOptions& options, size_t headerLines)
    {
        std::string text = Write(writer, options);
        std::vector<std::string> lines;
        // Splits at CR LF only, so a CR LF that got through from a name would show up as an extra
        // line.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        // The limit keeps the erase inside the vector when the output has fewer lines than the
        // header should; the result is then empty.
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(headerLines, lines.size())));
        return lines;
    }
};

TEST_F(CWaypointExportTest, OziExplorerFileHasItsExactBytes)
{
    FillFixture();
    // The two large numbers before the description are colours. 3997500 is 0x3CFF3C, a light green
    // for the open network at -60 dBm, and 1974015 is 0x1E1EFF, a light red for WPA2 at -55 dBm.
    EXPECT_EQ(Write(CWaypointExport::WriteOziWaypoints),
              kOziHead + "-1,A&B,-33.500000,-70.250000,0.0,0,1,0,16777215,3997500,-60dB/Open/0a-0b-0c-0d-0e-0f" +
                  kOziTail + "-1,Home,47.497900,19.040200,0.0,0,1,0,16777215,1974015,-55dB/WPA2/00-11-22-33-44-55" +
                  kOziTail);
}

TEST_F(CWaypointExportTest, GarminCsvHasItsExactBytes)
{
    FillFixture();
    EXPECT_EQ(Write(CWaypointExport::WriteGarminCsv),
              "-70.250000, -33.500000, \"A&B\"\r\n19.040200, 47.497900, \"Home\"\r\n");
}

TEST_F(CWaypointExportTest, KismetCsvHasItsExactBytes)
{
    FillFixture();
    // A record holds one position, so the minimum, maximum and best columns repeat the same
    // coordinates.
    EXPECT_EQ(Write(CWaypointExport::WriteKismetCsv),
              kKismetHead +
                  "1;infrastructure;A&B;0a:0b:0c:0d:0e:0f;;2;No;None;No;0;0;0;0;0;0;0;0;;;"
                  "Sun Mar 01 14:05:09 2009;Sun Mar 01 15:00:00 2009;0;-60;0;-33.500000;-70.250000;0;2.000000;"
                  "-33.500000;-70.250000;0;2.000000;-33.500000;-70.250000;0;0;None;0.0.0.0;\r\n"
                  "2;infrastructure;Home;00:11:22:33:44:55;;1;No;WEP,WPA,PSK,AES-CCM;No;0;0;0;0;0;0;0;0;;;"
                  "Sun Mar 01 14:05:09 2009;Sun Mar 01 15:00:00 2009;0;-55;0;47.497900;19.040200;0;2.000000;"
                  "47.497900;19.040200;0;2.000000;47.497900;19.040200;0;0;None;0.0.0.0;\r\n");
}

TEST_F(CWaypointExportTest, EverySecurityClassIsNamedPerFormat)
{
    // Only 0, 3 and 6 have names of their own; the other values tried, 1, 2 and 7, are all written
    // as WEP.
    struct Case {
        uint32_t security;
        const char* ozi;
        const char* kismet;
    };
    for (Case c :
         {Case{0, "65280,-50dB/Open/", ";7;No;None;No;"}, Case{3, "255,-50dB/WPA/", ";7;No;WEP,TKIP,WPA,PSK;No;"},
          Case{6, "255,-50dB/WPA2/", ";7;No;WEP,WPA,PSK,AES-CCM;No;"}, Case{1, "16711680,-50dB/WEP/", ";7;No;WEP;No;"},
          Case{2, "16711680,-50dB/WEP/", ";7;No;WEP;No;"}, Case{7, "16711680,-50dB/WEP/", ";7;No;WEP;No;"}}) {
        m_log.Clear();
        // The fixture's Record derives the channel from the id: id 6 gives the channel 7 expected
        // in the Kismet rows.
        ASSERT_TRUE(m_log.InsertRecord(Record(6, 0x0a0b0c0d0e0f, u"n", c.security, -50, 1.5, 2.5)));
        EXPECT_EQ(Lines(CWaypointExport::WriteOziWaypoints, ExportOptions(), 4),
                  std::vector<std::string>{"-1,n,1.500000,2.500000,0.0,0,1,0,16777215,"s + c.ozi +
                                           "0a-0b-0c-0d-0e-0f,0,0,0,-777,8,0,17,0,10.0,2,,,"})
            << "security " << c.security;
        // The log is cleared for each case, so the network number starts at 1 again.
        const std::string kismetStart = "1;infrastructure;n;0a:0b:0c:0d:0e:0f;"s + c.kismet + "0;0;";
        EXPECT_EQ(Lines(CWaypointExport::WriteKismetCsv, ExportOptions(), 1).at(0).substr(0, kismetStart.size()),
                  kismetStart)
            << "security " << c.security;
    }
}

TEST_F(CWaypointExportTest, HeadersAreWrittenEvenWhenNothingPasses)
{
    FillFixture();
    EXPECT_EQ(Write(CWaypointExport::WriteOziWaypoints, kNothing), kOziHead);
    EXPECT_EQ(Write(CWaypointExport::WriteKismetCsv, kNothing), kKismetHead);
    EXPECT_EQ(Write(CWaypointExport::WriteGarminCsv, kNothing), "");
}

TEST_F(CWaypointExportTest, OziBackgroundIsTheUnclampedWindowsColour)
{
    // Windows colours keep red in the low byte, then green, then blue. Open networks are green,
    // WPA and WPA2 red and the rest blue; the other two parts grow by 6 for each dB below -50. At
    // -60 dBm they are 60, so an open network gives 60 + 255 * 256 + 60 * 65536 = 3997500. At -93
    // dBm they are 43 * 6 = 258, which no longer fits a byte and carries into the next one: 258 +
    // 65280 + 258 * 65536 = 16973826. At -40 dBm they stay at 0.
    struct Case {
        int32_t bestRssi;
        uint32_t security;
        int32_t color;
    };
    for (Case c : {Case{-60, 0, 3997500}, Case{-60, 3, 3947775}, Case{-60, 6, 3947775}, Case{-60, 1, 16727100},
                   Case{-40, 0, 65280}, Case{-93, 0, 16973826}}) {
        CNetworkRecord r = Record(0, 1, u"n", c.security, c.bestRssi, 1.0, 1.0);
        EXPECT_EQ(CWaypointExport::OziBackground(r), c.color) << c.bestRssi << " dBm, security " << c.security;
    }
}

TEST_F(CWaypointExportTest, SeparatorsAndLineBreaksInNamesAreReplacedPerFormat)
{
    ASSERT_TRUE(m_log.InsertRecord(Record(0, 0xA, u"a,b", 0, -50, 1.0, 2.0)));
    // This name would end the row and start a forged waypoint if its line break were written as it
    // is.
    ASSERT_TRUE(m_log.InsertRecord(Record(1, 0xB, u"x;y\r\n-1,\"q\"", 1, -50, 3.0, 4.0)));
    const ExportOptions full;
    const ExportOptions shortNames{false, false, true, true, true};

    std::vector<std::string> ozi = Lines(CWaypointExport::WriteOziWaypoints, shortNames, 4);
    ASSERT_EQ(ozi.size(), 2u) << "no name starts a line of its own";
    // Short names change only the name column; the description still carries the full name.
    // Commas, CR and LF each become the byte 0xD1, while semicolons and quotes stay.
    EXPECT_EQ(ozi[0], "-1,x,3.000000,4.000000,0.0,0,1,0,16777215,16711680,x;y\xd1\xd1-1\xd1\"q\"/-50dB/WEP/"
                      "00-00-00-00-00-0b,0,0,0,-777,8,0,17,0,10.0,2,,,");
    // The literal is split after \xd1 because the b that follows would be read as another hex
    // digit.
    EXPECT_EQ(ozi[1], "-1,a,1.000000,2.000000,0.0,0,1,0,16777215,65280,a\xd1"
                      "b/-50dB/Open/00-00-00-00-00-0a,0,0,0,-777,8,0,17,0,10.0,2,,,");
    EXPECT_EQ(Lines(CWaypointExport::WriteOziWaypoints, full, 4)[1].substr(0, 9), "-1,a\xd1"
                                                                                  "b,1.");

    // Garmin fields are quoted, so commas and semicolons stay and quotes are doubled. CR and LF
    // become one dash each, and the third dash belongs to the name's own -1.
    EXPECT_EQ(Lines(CWaypointExport::WriteGarminCsv, full, 0),
              (std::vector<std::string>{"4.000000, 3.000000, \"x;y---1,\"\"q\"\"\"", "2.000000, 1.000000, \"a,b\""}));

    // Kismet separates fields with semicolons and has no quoting here, so semicolons, commas,
    // quotes, CR and LF all turn into dashes.
    std::vector<std::string> kismet = Lines(CWaypointExport::WriteKismetCsv, full, 1);
    ASSERT_EQ(kismet.size(), 2u);
    EXPECT_EQ(kismet[0].substr(0, 35), "1;infrastructure;x-y---1--q-;00:00:") << "a quote would open a field";
    EXPECT_EQ(kismet[1].substr(0, 22), "2;infrastructure;a-b;0");
}

TEST_F(CWaypointExportTest, IdenticalPositionsAreSpreadExceptInKismet)
{
    ASSERT_TRUE(m_log.InsertRecord(Record(0, 0xA, u"one", 0, -50, 47.0, 19.0)));
    ASSERT_TRUE(m_log.InsertRecord(Record(1, 0xB, u"two", 0, -50, 47.0, 19.0)));

    // The pair is moved apart along the latitude by 0.000015 degrees each way, the first one
    // written to the north and the second to the south. Longitudes stay as they are.
    std::vector<std::string> ozi = Lines(CWaypointExport::WriteOziWaypoints, kShortAndShifted, 4);
    ASSERT_EQ(ozi.size(), 2u);
    EXPECT_EQ(ozi[0].substr(0, 26), "-1,t,47.000015,19.000000,0");
    EXPECT_EQ(ozi[1].substr(0, 26), "-1,o,46.999985,19.000000,0");
    EXPECT_EQ(Lines(CWaypointExport::WriteGarminCsv, kShortAndShifted, 0),
              (std::vector<std::string>{"19.000000, 47.000015, \"t\"", "19.000000, 46.999985, \"o\""}));
    // Kismet gets the same options but keeps the recorded position for both rows.
    for (const std::string& line : Lines(CWaypointExport::WriteKismetCsv, kShortAndShifted, 1))
        EXPECT_NE(line.find(";47.000000;19.000000;0;0;None;"), std::string::npos) << line;
}

TEST_F(CWaypointExportTest, KismetNumbersCountOnlyWrittenNetworksAndWrapAtSixteenBits)
{
    // The fourth flag below is false and drops the ten WEP networks, which leaves 65537 rows: one
    // more than 16 bits can number.
    for (int32_t id = 0; id < 65537 + 10; ++id) {
        uint32_t security = id < 10 ? 1 : 0; // ten WEP networks that are not exported
        ASSERT_TRUE(m_log.InsertRecord(Record(id, 0x100000 + id, u"n", security, -50, 1.0, 1.0)));
    }
    std::vector<std::string> lines =
        Lines(CWaypointExport::WriteKismetCsv, ExportOptions{true, false, true, false, true}, 1);
    ASSERT_EQ(lines.size(), 65537u);
    for (size_t i : {size_t(0), size_t(1), size_t(65534)})
        EXPECT_EQ(lines[i].substr(0, lines[i].find(';')), std::to_string(i + 1));
    // Row 65536 wraps to 0, and the row after it starts again at 1.
    EXPECT_EQ(lines[65535].substr(0, 2), "0;");
    EXPECT_EQ(lines[65536].substr(0, 2), "1;");
}

TEST_F(CWaypointExportTest, KismetChannelIsTheChannelPeopleKnow)
{
    // Stored values can differ from the channel number: 15 stands for channel 14, 554 for 36 and
    // 709 for 1. A value without a known channel, such as 700, is written unchanged.
    struct Case {
        uint32_t stored;
        const char* channel;
    };
    for (Case c :
         {Case{6, ";6;No;"}, Case{15, ";14;No;"}, Case{554, ";36;No;"}, Case{709, ";1;No;"}, Case{700, ";700;No;"}}) {
        m_log.Clear();
        CNetworkRecord r = Record(0, 0xA, u"n", 0, -50, 1.0, 2.0);
        r.channel = c.stored;
        ASSERT_TRUE(m_log.InsertRecord(r));
        const std::string line = Lines(CWaypointExport::WriteKismetCsv, ExportOptions(), 1).at(0);
        EXPECT_NE(line.find(std::string("00:00:00:00:00:0a;") + c.channel), std::string::npos) << line;
    }
}

TEST_F(CWaypointExportTest, KismetTimesUseTheStoredLocalTime)
{
    // Dates count days from 30 December 1899, so 0.0 is that day at midnight. A date outside the
    // range or a NaN leaves the field empty but keeps its semicolon, so later columns stay in
    // place.
    struct Case {
        double date;
        const char* text;
    };
    for (Case c :
         {Case{OleDate(2009, 3, 1, 14, 5, 9), "Sun Mar 01 14:05:09 2009;"},
          Case{OleDate(1999, 12, 31, 23, 59, 59), "Fri Dec 31 23:59:59 1999;"}, Case{0.0, "Sat Dec 30 00:00:00 1899;"},
          Case{1e300, ";"}, Case{std::numeric_limits<double>::quiet_NaN(), ";"}})
        EXPECT_EQ(CWaypointExport::KismetTime(c.date), c.text);
}

TEST_F(CWaypointExportTest, GpsbabelReadsTheOziFileBackToTheSameNamesAndPositions)
{
    REQUIRE_TOOLS("gpsbabel");
    FillFixture();
    ASSERT_TRUE(m_log.InsertRecord(Record(3, 0x0a0b0c0d0e20, u"Corner Cafe", 1, -80, 51.5007, -0.1246)));
    const std::string path = (m_dir / "log.wpt").string();
    // The number 3 selects the OziExplorer format here. Names are kept whole and positions are not
    // spread, so the rows can be compared exactly.
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(path), 3, true, false, true, true, true));
    int status = 0;
    std::string rows = GpsbabelAsCsv("ozi", path, &status);
    ASSERT_EQ(status, 0) << rows;
    for (const char* row :
         {"-33.500000,-70.250000,\"A&B\"", "47.497900,19.040200,\"Home\"", "51.500700,-0.124600,\"Corner Cafe\""})
        EXPECT_NE(rows.find(row), std::string::npos) << row << " in\n" << rows;
}

} // namespace
