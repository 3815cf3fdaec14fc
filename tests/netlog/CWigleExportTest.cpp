/*
 * Checks the WiGLE CSV export: a line about the device and program, a column header, then one row
 * per network that has a position. Wigle returns the export as a string for comparison byte by
 * byte, and AuthMode is also called directly on single records. The last test writes a file with
 * difficult names and lets Python's csv module read it back.
 */
#include "netlog/CWigleExport.h"
#include "ExternalTool.h"
#include "NetworkLogFixture.h"

#include <cstdlib>

namespace {

class CWigleExportTest : public NetworkLogFixture {
protected:
    std::string Wigle()
    {
        std::ostringstream out;
        CWigleExport::WriteWigleCsv(m_log, out, ExportOptions());
        return out.str();
    }

    // FirstSeen is written in UTC, so the result depends on the process time zone. The record's
    // local 14:05:09 must come out as 13:05:09.
    ScopedTimeZone m_zone;
};

const char* const kHeader = "MAC,SSID,AuthMode,FirstSeen,Channel,Frequency,RSSI,CurrentLatitude,CurrentLongitude,"
                            "AltitudeMeters,AccuracyMeters,RCOIs,MfgrId,Type\r\n";

TEST_F(CWigleExportTest, FileHasThePreHeaderTheHeaderAndOneRowPerNetwork)
{
    // Stored channel 554 becomes channel 36 at 5180 MHz, and an hdop of 3 gives an accuracy of 15
    // metres. The quotes in the name are doubled inside the quoted field.
    CNetworkRecord home = Record(0, 0x001122334455, u"Home, \"sweet\"", 6, -55, 47.4979, 19.0402);
    home.channel = 554;
    home.hdop = 3;
    ASSERT_TRUE(m_log.InsertRecord(home));
    ASSERT_TRUE(m_log.InsertRecord(Record(1, 0x001122334456, u"NoFix", 0, -60, 0.0, 0.0)));
    const std::string text = Wigle();
    // This line holds values of the machine, so it is taken from the exporter itself, and only its
    // fixed start and end and its comma count are checked below.
    const std::string preHeader = CWigleExport::PreHeader();
    EXPECT_EQ(text, preHeader + kHeader +
                        "00:11:22:33:44:55,\"Home, \"\"sweet\"\"\",[WPA2-PSK-CCMP][ESS],2009-03-01 13:05:09,36,5180,"
                        "-55,47.497900,19.040200,0,15,,,WIFI\r\n");
    EXPECT_EQ(preHeader.rfind("WigleWifi-1.6,appRelease=1.6.2,model=", 0), 0u) << preHeader;
    EXPECT_NE(preHeader.find(",star=Sol,body=3,subBody=0\r\n"), std::string::npos) << preHeader;
    // Ten fields of key=value, none of them split by a comma of the machine's values.
    EXPECT_EQ(std::count(preHeader.begin(), preHeader.end(), ','), 10) << preHeader;
}

TEST_F(CWigleExportTest, AuthModeNamesTheSecurityAndTheNetworkType)
{
    // Mode 0 is an ad hoc network and gives [IBSS]; 1 and 2 both give [ESS]. Security 7 is named
    // WEP, just like 1.
    struct Case {
        uint32_t security;
        uint32_t mode;
        const char* auth;
    };
    for (Case c : {Case{0, 1, "[ESS]"}, Case{0, 0, "[IBSS]"}, Case{1, 1, "[WEP][ESS]"}, Case{7, 2, "[WEP][ESS]"},
                   Case{3, 1, "[WPA-PSK-TKIP][ESS]"}, Case{6, 0, "[WPA2-PSK-CCMP][IBSS]"}}) {
        CNetworkRecord r = Record(0, 1, u"n", c.security, -60, 1.0, 1.0);
        r.infrastructureMode = c.mode;
        EXPECT_EQ(CWigleExport::AuthMode(r), c.auth) << c.security << "/" << c.mode;
    }
}

TEST_F(CWigleExportTest, PythonsCsvReadsEveryHostileNameBack)
{
    REQUIRE_TOOLS("python3");
    InsertHostileNames(&m_log);
    const std::string path = (m_dir / "hostile.csv").string();
    ASSERT_TRUE(m_log.ExportAs(Utf8ToWide(path), ExportFormat::WigleCsv, ExportOptions()));
    int status = 0;
    // The first readline skips the line before the column header, which DictReader needs to see
    // first. A row with too many fields gets an extra key and fails the length check, while a
    // short row has no Type. Printing through ascii keeps each name on one output line, even one
    // with a line break.
    std::string output = RunPython("import sys, csv\n"
                                   "f = open(sys.argv[1], encoding=\"utf-8\", newline=\"\")\n"
                                   "f.readline()\n"
                                   "rows = list(csv.DictReader(f))\n"
                                   "assert all(len(r) == 14 and r[\"Type\"] == \"WIFI\" for r in rows)\n"
                                   "for r in rows: print(ascii(r[\"SSID\"]))",
                                   path, &status);
    ASSERT_EQ(status, 0) << output;
    // One output line per name shows that no name split its row or swallowed the next one.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), std::size(kHostileNames)) << output;
    for (const char* name : {"'say \"hi\", \"bye\"'", "'a,b;c'", "'line\\r\\nbreak\\n-1,x'", "\"<&>'</name>\"",
                             "'bad\\ufffd\\ufffdutf8'", "'lone\\ufffd'", "'ABCDEFGHIJKLMNOPQRSTUVWXYZ012345'"})
        EXPECT_NE(output.find(std::string(name) + "\n"), std::string::npos) << name << " in\n" << output;
}

} // namespace
