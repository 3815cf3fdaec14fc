// quendal-cli info, dump, export and merge, run as a user runs them: the built program on files.

#include "netlog/CKmlExport.h"
#include "netlog/CNetworkLog.h"
#include "netlog/COv2Export.h"
#include "netlog/LogFileFormat.h"
#include "netlog/TextFormat.h"
#include "platform/sys/CodePage.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"
#include "tests/RequiredTools.h"
#include "tests/netlog/ExternalTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run of the program left behind: its exit code and the whole of its standard output and
// error as bytes. The tests build a log with the fixture, pass it to Cli and check these fields,
// then often read back the file the run wrote, so the program is judged only from outside.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Builds a record whose other values follow from the arguments, so tests can work out what to
// expect: best -55 gives rssi -57 and worst -75, and id 1 gives latitude 48.25. The MAC address is
// 00:11:22:33:44 and then last, so two records with the same last byte count as the same network
// whatever their ids.
CNetworkRecord Network(int32_t id, BYTE last, std::u16string_view ssid, uint32_t security, int32_t best)
{
    CNetworkRecord r;
    const BYTE mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, last};
    std::copy(mac, mac + 6, r.bssid);
    // The copy adds no terminator and checks no bound: the rest of r.ssid must already be zero for
    // the name to end where it should, and the name must fit the array.
    ssid.copy(r.ssid, ssid.size());
    r.id = id;
    r.security = security;
    r.infrastructureMode = 1;
    r.channel = 6;
    r.rssi = best - 2;
    r.bestRssi = best;
    r.worstRssi = best - 20;
    // Times are in days, the fraction being the time of day: .5 is noon and .75 is 18:00 on the
    // same day. Both are exact in binary, so they print without rounding digits.
    r.firstSeen = 39873.5;
    r.lastSeen = 39873.75;
    r.latitude = 47.25 + id;
    r.longitude = 19.5;
    r.hdop = 3;
    return r;
}

// Googletest makes a new object of this class for each test, so every test starts with its own
// m_folder. Within one test the files stay, and a log written first can be the input of several
// runs.
class LogCommandsTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // Writes a log of the given records, in the order given, as the program would save them.
    std::string WriteLog(const std::string& name, std::initializer_list<CNetworkRecord> records)
    {
        CNetworkLog log;
        // A record the log refuses fails the test here, so a log that must hold repeated ids or
        // addresses has to come from WriteRawLog.
        for (const CNetworkRecord& r : records)
            EXPECT_TRUE(log.InsertRecord(r));
        // The stream is closed when the function returns, so the file is complete before a caller
        // hands its path to the program.
        std::ofstream out(PathOf(name), std::ios::binary);
        log.WriteLogFile(out);
        return PathOf(name);
    }

    // Writes the records' bytes exactly in the order given, repeats included, as no save would.
    std::string WriteRawLog(const std::string& name, std::initializer_list<CNetworkRecord> records)
    {
        // The header is encoded in place over kHeaderSize zero bytes, and its count is the number
        // of records written, repeats included. The file is therefore consistent in itself, and a
        // reader can object only to the repeats.
        std::string bytes(LogFile::kHeaderSize, '\0');
        LogFile::EncodeHeader(static_cast<int32_t>(records.size()), reinterpret_cast<uint8_t*>(bytes.data()));
        for (const CNetworkRecord& r : records) {
            uint8_t stored[LogFile::kRecordSize];
            LogFile::EncodeRecord(r, stored);
            bytes.append(reinterpret_cast<const char*>(stored), sizeof(stored));
        }
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }

    // environment: assignments put before the program, "NAME=value ".
    CliRun Cli(const std::string& arguments, const std::string& environment = "")
    {
        const std::string out = PathOf("stdout.txt");
        const std::string err = PathOf("stderr.txt");
        const std::string command = environment + std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli " + arguments +
                                    " >'" + out + "' 2>'" + err + "'";
        // std::system returns a wait status, not an exit code, hence the macros. If the shell was
        // ended by a signal there is no exit code, and -1 equals none of the codes the tests
        // expect.
        int status = std::system(command.c_str());
        return CliRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
    }

    // Has to stay above m_dir: members are initialised in the order they are declared, and m_dir
    // takes its value from this one.
    CTestFolder m_folder{"cli-netlog"};
    const std::filesystem::path& m_dir = m_folder.Path();
};

// The sizes follow from a 9-byte header and 135 bytes a record: 9 + 2 * 135 = 279. Cut to 200
// bytes, the file has 191 after the header, which is one whole record and 56 bytes of the next.
// Damage of this kind is reported in the text, while the exit code stays 0.
TEST_F(LogCommandsTest, InfoTellsCompleteFromDamagedFiles)
{
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55), Network(1, 2, u"Cafe", 0, -60)});
    CliRun whole = Cli("info '" + log + "'");
    EXPECT_EQ(whole.status, 0);
    EXPECT_NE(whole.out.find("size: 279 bytes\nheader count: 2\nrecords present: 2\n"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("complete: yes"), std::string::npos);

    std::filesystem::resize_file(log, 200);
    CliRun cut = Cli("info '" + log + "'");
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.out.find("records present: 1\n"), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("complete: no"), std::string::npos);
}

TEST_F(LogCommandsTest, InfoCountsWhatALoadKeepsAndExportWarnsOfTheRepeats)
{
    // Only the first record survives a load. The second and third repeat id 0 with new addresses,
    // and the fourth has a new id but the first one's address, so both kinds of repeat are
    // counted: 4 present, 1 loaded, 3 skipped.
    const std::string log = WriteRawLog("repeats.qdl", {Network(0, 1, u"a", 0, -50), Network(0, 2, u"b", 0, -50),
                                                        Network(0, 3, u"c", 0, -50), Network(1, 1, u"d", 0, -50)});
    CliRun info = Cli("info '" + log + "'");
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("records present: 4\nrecords loaded: 1\nrepeats skipped: 3\n"), std::string::npos)
        << info.out;

    CliRun run = Cli("export '" + log + "' '" + PathOf("out.kml") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("3 records skipped (a repeated id or MAC address)"), std::string::npos) << run.err;
}

// Each output is recognised by its first bytes. The folder names and the inner extensions name
// other types on purpose, so code that searched the whole path for ".kml" or ".qdl" would write
// the wrong format. Case must not matter, in the output's extension or in the log's.
TEST_F(LogCommandsTest, ExportTakesTheTypeFromTheFinalExtensionOnly)
{
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55)});
    std::filesystem::create_directories(m_dir / "trip.qdl.d");
    std::filesystem::create_directories(m_dir / "maps.kml.d");
    struct Case {
        std::string output;
        std::string options;
        std::string start;
    };
    for (const Case& c :
         {Case{"trip.qdl.d/drive.kml", "", "<?xml"}, Case{"maps.kml.d/drive.ov2", "", "\x02"},
          Case{"x.kml.csv", "--type 4", "19.500000, 47.250000, \"Home\""},
          Case{"y.kml.csv", "--format kismet", "Network;"}, Case{"d.gpx", "", "<?xml"},
          Case{"d.geojson", "", "{\"type\":\"FeatureCollection\""}, Case{"w.csv", "--format wigle", "WigleWifi-1.6,"},
          Case{"d.gpkg", "", std::string("SQLite format 3\0", 16)}, Case{"X.KML", "", "<?xml"},
          Case{"Y.Kml", "--format kml", "<?xml"}, Case{"G.CSV", "--format garmin", "19.500000, 47.250000, \"Home\""}}) {
        CliRun run = Cli("export '" + log + "' '" + PathOf(c.output) + "' " + c.options);
        // An assertion, not an expectation: after a failed export there is no output worth
        // comparing.
        ASSERT_EQ(run.status, 0) << c.output << "\n" << run.err;
        EXPECT_EQ(ReadBytes(PathOf(c.output)).substr(0, c.start.size()), c.start) << c.output;
    }
    const std::string upper = WriteLog("B.QDL", {Network(0, 1, u"Home", 6, -55)});
    EXPECT_EQ(Cli("export '" + upper + "' '" + PathOf("B.OV2") + "'").status, 0) << "an upper-case log is read too";
    EXPECT_EQ(ReadBytes(PathOf("B.OV2")).substr(0, 1), "\x02");
    // Refused with code 1: .csv alone does not say which CSV format is meant, and the second path
    // has no extension in its last part, though its folder has two.
    for (const char* refused : {"z.kml.csv", "trip.qdl.d/drive"})
        EXPECT_EQ(Cli("export '" + log + "' '" + PathOf(refused) + "'").status, 1) << refused;
    // A format that contradicts the extension is refused too, whereas "Y.Kml" with --format kml
    // above agrees and passes.
    EXPECT_EQ(Cli("export '" + log + "' '" + PathOf("w.kml") + "' --format kismet").status, 1);
    EXPECT_EQ(Cli("export '" + log + "' '" + PathOf("w.csv") + "' --format nope").status, 1);
}

// Code 1 stands for arguments that cannot be used and 2 for files that cannot be read. An empty
// message is found in any text, so those cases check the code alone.
TEST_F(LogCommandsTest, UnreadableFilesAndBadArgumentsHaveTheirExitCodes)
{
    std::ofstream(PathOf("text.qdl")) << "not a log";
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string missing = PathOf("missing.qdl");
    for (const Case& c :
         {Case{"info", 1, ""}, Case{"info '" + missing + "'", 2, "No such file"},
          Case{"dump '" + PathOf("text.qdl") + "'", 2, "not a Quendal log"},
          Case{"info '" + m_dir.string() + "'", 2, "cannot be read"},
          Case{"export '" + missing + "' '" + PathOf("o.kml") + "'", 2, "cannot be read"},
          Case{"export '" + missing + "' '" + PathOf("o.csv") + "'", 1, "--format garmin, kismet or wigle"},
          Case{"export '" + missing + "' '" + PathOf("o.txt") + "' --type 2", 1, ".kml"},
          Case{"export a.qdl b.kml --fancy", 1, "--fancy"}, Case{"merge '" + PathOf("out.qdl") + "'", 1, ""},
          Case{"merge '" + PathOf("out.qdl") + "' '" + missing + "'", 2, missing}}) {
        CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

TEST_F(LogCommandsTest, DumpPrintsEveryRecordInFileOrderWithEscapedNames)
{
    // Holds what is hard to print: a tab and a line break in the name, which would split the row
    // if written raw, and latitude 0.1, which has no exact binary form and so needs 17 significant
    // digits to be read back as the same number.
    CNetworkRecord odd = Network(1, 2, u"tab\there\nline", 0, -60);
    odd.active = true;
    odd.latitude = 0.1;
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55), odd});
    CliRun run = Cli("dump '" + log + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // Walk order puts id 1 first: it was added last to the same id bucket.
    EXPECT_EQ(run.out, "1\t1\t39873.5\t39873.75\t-60\t-80\t0.10000000000000001\t19.5\t3\t00:11:22:33:44:02\t"
                       "tab\\there\\nline\t-62\t6\t1\t0\n"
                       "0\t0\t39873.5\t39873.75\t-55\t-75\t47.25\t19.5\t3\t00:11:22:33:44:01\tHome\t-57\t6\t1\t6\n");
}

TEST_F(LogCommandsTest, DumpNamesTheVendorAndWarnsOnceOfAMissingRegistry)
{
    std::filesystem::create_directories(m_dir / "ieee");
    std::ofstream(m_dir / "ieee" / "oui.csv") << "Registry,Assignment,Organization Name,Organization Address\n"
                                                 "MA-L,001122,\"Tab\tand, comma\",x\n";
    // Setting the first byte to 0x02 sets the bit that marks a locally administered address. Such
    // an address belongs to no vendor, so the column says "(random)".
    CNetworkRecord randomized = Network(1, 2, u"Phone", 0, -60);
    randomized.bssid[0] = 0x02;
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55), randomized});
    CliRun run = Cli("dump --vendor '" + log + "'", "QUENDAL_IEEE_DATA='" + (m_dir / "ieee").string() + "' ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\t6\t1\t0\t(random)\n"), std::string::npos) << run.out;
    // The vendor is one more column after security. Its registry field is quoted because of the
    // comma, and its tab comes out escaped, as in a network's name, so the row keeps its columns.
    EXPECT_NE(run.out.find("\t6\t1\t6\tTab\\tand, comma\n"), std::string::npos) << run.out;
    // mam.csv and oui36.csv are missing: one line says so.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("mam.csv (no such file)"), std::string::npos) << run.err;
}

// A registry is a file of the machine's that may be damaged: one of nothing but commas once took memory by
// its bytes (2 GB for 60 MiB), one without rows named nothing and said nothing, and a loop of links was
// "no such file". The dump now runs in a small address space and says what is wrong with each.
TEST_F(LogCommandsTest, DamagedVendorRegistriesAreReadInBoundedMemoryAndToldAsSuch)
{
    const std::filesystem::path ieee = m_dir / "ieee";
    std::filesystem::create_directories(ieee);
    const std::string header = "Registry,Assignment,Organization Name,Organization Address\n";
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55)});
    // A sanitizer's shadow memory needs more address space than the limit leaves.
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit;
#else
    // 256 MiB of address space against a registry of 48 MiB. At the former cost of about 32 bytes
    // a comma the first case would need some 1.6 GB and fail. The text goes between the
    // environment assignment and the program, so the variable is set for prlimit, which passes it
    // on.
    const std::string limit = "prlimit --as=268435456 ";
#endif
    struct Case {
        const char* name;
        std::string registry; // oui.csv's bytes; empty: a loop of links
        std::string told;
    };
    for (const Case& c : {
             Case{"commas", header + std::string(48 << 20, ','), "oui.csv (holds no registry rows)"},
             Case{"empty", "", "oui.csv (holds no registry rows)"},
             Case{"header only", header, "oui.csv (holds no registry rows)"},
             Case{"a loop of links", "", "oui.csv (Too many levels of symbolic links)"},
         }) {
        // Both names are cleared before each case. Removing a link removes the link itself, not
        // its target, and removing a name that does not exist is no error, so the first pass works
        // as well.
        std::filesystem::remove(ieee / "oui.csv");
        std::filesystem::remove(ieee / "loop");
        // The expected message picks the link case, not the empty registry: the case named "empty"
        // has no bytes either, but must be written as a real file of length 0.
        if (c.told.find("links") != std::string::npos) {
            // Two links that point at each other, so opening either never reaches a file. The
            // first may be made while its target does not exist yet.
            std::filesystem::create_symlink(ieee / "loop", ieee / "oui.csv");
            std::filesystem::create_symlink(ieee / "oui.csv", ieee / "loop");
        } else {
            std::ofstream(ieee / "oui.csv", std::ios::binary) << c.registry;
        }
        CliRun run = Cli("dump --vendor '" + log + "'", "QUENDAL_IEEE_DATA='" + ieee.string() + "' " + limit);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
        // The vendor column is still there but empty, and the run succeeds: a damaged registry
        // costs the names, not the dump.
        EXPECT_NE(run.out.find("\tHome\t-57\t6\t1\t6\t\n"), std::string::npos) << c.name << "\n" << run.out;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << c.name << "\n" << run.err;
    }
}

// The GeoPackage's vendor column holds what the GPX and GeoJSON exports show: "" for an unknown vendor,
// not NULL, and a damaged registry's bytes (not UTF-8, a NUL) as U+FFFD rather than raw.
TEST_F(LogCommandsTest, TheGeoPackageStoresVendorsAsTheOtherExportsShowThem)
{
    REQUIRE_TOOLS("sqlite3");
    const std::filesystem::path ieee = m_dir / "ieee";
    std::filesystem::create_directories(ieee);
    // An array and not a pointer, so that sizeof counts past the NUL inside the name. The string
    // built from it leaves out only the final terminator.
    constexpr char kDamagedRow[] = "MA-L,001122,\"Bad\xff\0Name\",x\n";
    std::ofstream(ieee / "oui.csv", std::ios::binary) << "Registry,Assignment,Organization Name,Organization Address\n"
                                                      << std::string(kDamagedRow, sizeof kDamagedRow - 1);
    CNetworkRecord unknown = Network(1, 2, u"Cafe", 0, -60);
    // 00:99:22 is not in the registry, and the first byte stays 00, so the address counts as
    // unknown and not as random.
    unknown.bssid[1] = 0x99;
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55), unknown});
    const std::string environment = "QUENDAL_IEEE_DATA='" + ieee.string() + "' ";
    ASSERT_EQ(Cli("export '" + log + "' '" + PathOf("n.gpkg") + "'", environment).status, 0);
    ASSERT_EQ(Cli("export '" + log + "' '" + PathOf("n.gpx") + "'", environment).status, 0);

    // Two replacement characters, EF BF BD each: one for the byte FF and one for the NUL.
    const std::string cleaned = "Bad\xef\xbf\xbd\xef\xbf\xbdName";
    EXPECT_NE(ReadBytes(PathOf("n.gpx")).find(", " + cleaned + "</desc>"), std::string::npos)
        << ReadBytes(PathOf("n.gpx"));
    int status = 0;
    const std::string rows = RunTool("sqlite3 '" + PathOf("n.gpkg") +
                                         "' \"SELECT ssid, typeof(vendor), hex(vendor) FROM networks ORDER BY ssid;\"",
                                     &status);
    std::string hex;
    // Two upper-case digits a byte, as SQLite's hex() writes them: "B" is 0x42 and gives "42".
    for (unsigned char c : cleaned)
        hex += "0123456789ABCDEF"[c >> 4], hex += "0123456789ABCDEF"[c & 15];
    EXPECT_EQ(rows, "Cafe|text|\nHome|text|" + hex + "\n");
}

TEST_F(LogCommandsTest, ExportWritesWhatTheLogsPageWouldWrite)
{
    const std::string log = WriteLog(
        "a.qdl", {Network(0, 1, u"Home", 6, -55), Network(1, 2, u"Cafe", 0, -60), Network(2, 3, u"Old", 1, -70)});
    const std::string kml = PathOf("map.kml");
    CliRun run = Cli("export '" + log + "' '" + kml + "' --short-names --no-wep");
    ASSERT_EQ(run.status, 0) << run.err;

    // The expected bytes come from calling the exporter directly on the same file, loaded anew so
    // that the records are walked in the order a load gives. The options are positional: the two
    // that are true must match the two switches of the command above.
    CNetworkLog loaded;
    loaded.LoadFile(Utf8ToWide(log));
    std::ostringstream expected;
    CKmlExport::WriteKml(loaded, expected, Utf8ToWide(kml), ExportOptions{false, false, true, false, true});
    EXPECT_EQ(ReadBytes(kml), expected.str());

    ASSERT_EQ(Cli("export '" + log + "' '" + PathOf("k.csv") + "' --type 5").status, 0);
    EXPECT_EQ(ReadBytes(PathOf("k.csv")).substr(0, 8), "Network;");
    ASSERT_EQ(Cli("export '" + log + "' '" + PathOf("copy.qdl") + "'").status, 0);
    // Exporting to .qdl writes a log again, with all three records: 9 + 3 * 135 = 414 bytes.
    EXPECT_EQ(ReadBytes(PathOf("copy.qdl")).size(), 9u + 3 * 135);
}

// Records are matched by address, not by id. Both logs hold the address ending in 02, under ids 1
// and 0: the merged record keeps id 1 from the first log and takes the name and the better signal
// from the second. Library comes with id 1, which is taken, and is given 2.
TEST_F(LogCommandsTest, MergeCombinesLogsByMacAddress)
{
    const std::string first = WriteLog("first.qdl", {Network(0, 1, u"Home", 6, -55), Network(1, 2, u"Cafe", 0, -60)});
    const std::string second =
        WriteLog("second.qdl", {Network(0, 2, u"Cafe better", 0, -40), Network(1, 9, u"Library", 0, -70)});
    const std::string out = PathOf("merged.qdl");
    CliRun run = Cli("merge '" + out + "' '" + first + "' '" + second + "'");
    ASSERT_EQ(run.status, 0) << run.err;

    CNetworkLog merged;
    LogReadReport report = merged.LoadFile(Utf8ToWide(out));
    EXPECT_EQ(report.status, LogReadStatus::Read);
    ASSERT_EQ(merged.RecordCount(), 3u);
    CNetworkRecord cafe;
    ASSERT_TRUE(merged.GetById(1, &cafe));
    EXPECT_EQ(WString(cafe.ssid), u"Cafe better");
    EXPECT_EQ(cafe.bestRssi, -40);
    CNetworkRecord library;
    ASSERT_TRUE(merged.GetById(2, &library));
    EXPECT_EQ(WString(library.ssid), u"Library");
}

TEST_F(LogCommandsTest, TruncatedInputIsMergedAsFarAsItGoesWithAWarning)
{
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55), Network(1, 2, u"Cafe", 0, -60)});
    // The header, one whole record and 50 bytes of the second, 194 in all. The partial record is
    // dropped, so the merged log is 144 bytes.
    std::filesystem::resize_file(log, 9 + 135 + 50);
    CliRun run = Cli("merge '" + PathOf("out.qdl") + "' '" + log + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("warning"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(PathOf("out.qdl")).size(), 9u + 135);
}

// The records of a log file by MAC address.
std::map<std::string, CNetworkRecord> RecordsByMac(const std::string& path)
{
    CNetworkLog log;
    EXPECT_EQ(LogReadStatus::Read, log.LoadFile(Utf8ToWide(path)).status) << path;
    std::map<std::string, CNetworkRecord> records;
    log.ForEachRecord([&](const CNetworkRecord& r) {
        // Seventeen characters and the terminator. The digits are lower case, so a key used for a
        // lookup must be too.
        char mac[18];
        std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", r.bssid[0], r.bssid[1], r.bssid[2], r.bssid[3],
                      r.bssid[4], r.bssid[5]);
        records[mac] = r;
    });
    return records;
}

// The phone's times are UTC; with TZ=UTC the log's local times are the same.
const std::string kUtc = "TZ=UTC ";
// A count of days whose day 0 is 1899-12-30; the half is noon. Comparisons allow a tenth of a
// second, since a time converted from text need not give exactly the same double.
constexpr double kNoon = 45422.5; // 2024-05-10 12:00:00
constexpr double kSecond = 1.0 / 86400;

TEST_F(LogCommandsTest, APhonesWigleCsvMergesToOneNetworkPerMacWithTheBadRowsCounted)
{
    const std::string phone = QUENDAL_SOURCE_DIR "/tests/tools/netlog/phone-wigle.csv";
    const std::string out = PathOf("merged.qdl");
    CliRun run = Cli("--trace merge '" + out + "' '" + phone + "'", kUtc);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(phone + ": 4 rows skipped that could not be read"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(phone + ": 2 rows of other radios"), std::string::npos) << run.err;
    for (const char* line : {":16: row skipped: MAC", ":17: row skipped: FirstSeen", ":18: row skipped: the row is cut",
                             ":19: row skipped: CurrentLatitude"})
        EXPECT_NE(run.err.find(phone + line), std::string::npos) << line;

    std::map<std::string, CNetworkRecord> records = RecordsByMac(out);
    // Checked before any lookup, because operator[] on a map adds an empty record for an address
    // it does not find. Such an address then fails the comparisons below.
    ASSERT_EQ(records.size(), 8u);
    // Three rows: the latest names it, the strongest places it, the times span all three.
    const CNetworkRecord& cafe = records["a0:b1:c2:d3:e4:01"];
    EXPECT_EQ(WString(cafe.ssid), u"Corner Cafe 2");
    EXPECT_EQ(cafe.rssi, -80);
    EXPECT_EQ(cafe.bestRssi, -48);
    EXPECT_EQ(cafe.worstRssi, -80);
    EXPECT_DOUBLE_EQ(cafe.latitude, 47.251);
    EXPECT_DOUBLE_EQ(cafe.longitude, 19.501);
    EXPECT_EQ(cafe.hdop, 2);
    EXPECT_NEAR(cafe.firstSeen, kNoon, 0.1 * kSecond);
    EXPECT_NEAR(cafe.lastSeen, kNoon + 60 * kSecond, 0.1 * kSecond);

    // One row for each remaining address. Channels 36 and 149 are expected as 518 + 36 = 554 and
    // 518 + 149 = 667, the low ones unchanged. Quotes, a comma and a line break survive in a name,
    // an escape character is kept, unreadable bytes become U+FFFD, and the long name ends after 32
    // characters.
    const struct {
        const char* mac;
        std::u16string name;
        uint32_t channel, mode, security;
    } cases[] = {
        {"a0:b1:c2:d3:e4:02", u"Say \"hi\", then\r\nleave", 11, 0, 0},
        {"a0:b1:c2:d3:e4:03", u"OldRouter", 1, 1, 1},
        {"a0:b1:c2:d3:e4:04", u"Office5", 518 + 36, 1, 3},
        {"a0:b1:c2:d3:e4:05", u"Modern", 518 + 149, 1, 6},
        {"a0:b1:c2:d3:e4:06", u"Airport", 1, 1, 6},
        {"a0:b1:c2:d3:e4:07", u"\x1b[2J\xfffd\xfffd=cmd|' /C calc'!A0", 6, 1, 0},
        {"a0:b1:c2:d3:e4:08", u"ThisNameIsMuchLongerThanThirtyTw", 6, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac);
        const CNetworkRecord& r = records[c.mac];
        EXPECT_EQ(WString(r.ssid), c.name);
        EXPECT_EQ(r.channel, c.channel);
        EXPECT_EQ(r.infrastructureMode, c.mode);
        EXPECT_EQ(r.security, c.security);
    }
    EXPECT_EQ(records["a0:b1:c2:d3:e4:05"].latitude, 0.0) << "0,0 is no position";
}

// Exports three records to CSV and merges the file into a new log. They cover a quoted name with a
// comma, infrastructure mode 0 and channels with both offsets, 518 + 100 = 618 and 708 + 37 = 745,
// each of which must come back as the same number.
TEST_F(LogCommandsTest, OurOwnWigleExportMergesBackToTheSameRecords)
{
    CNetworkRecord wide = Network(0, 1, u"Wide, \"quoted\"", 6, -55);
    wide.channel = 518 + 100;
    CNetworkRecord peer = Network(1, 2, u"Peer", 1, -70);
    peer.infrastructureMode = 0;
    CNetworkRecord wpa = Network(2, 3, u"Wpa", 3, -62);
    wpa.channel = 708 + 37;
    const std::string log = WriteLog("a.qdl", {wide, peer, wpa});
    ASSERT_EQ(Cli("export '" + log + "' '" + PathOf("a.csv") + "' --format wigle").status, 0);
    const std::string back = PathOf("back.qdl");
    CliRun run = Cli("merge '" + back + "' '" + PathOf("a.csv") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // Nothing at all on standard error: no row was skipped and no warning given.
    EXPECT_EQ(run.err, "");

    std::map<std::string, CNetworkRecord> records = RecordsByMac(back);
    ASSERT_EQ(records.size(), 3u);
    for (const CNetworkRecord& sent : {wide, peer, wpa}) {
        SCOPED_TRACE(Utf8Text(sent.ssid));
        // The last byte becomes one decimal digit, which works only while these records use
        // addresses ending in 1 to 9.
        const CNetworkRecord& r = records[std::string("00:11:22:33:44:0") + char('0' + sent.bssid[5])];
        EXPECT_EQ(WString(r.ssid), WString(sent.ssid));
        EXPECT_EQ(r.bestRssi, sent.bestRssi);
        EXPECT_EQ(r.channel, sent.channel);
        EXPECT_EQ(r.infrastructureMode, sent.infrastructureMode);
        EXPECT_EQ(r.security, sent.security);
        EXPECT_DOUBLE_EQ(r.latitude, sent.latitude);
        EXPECT_DOUBLE_EQ(r.longitude, sent.longitude);
        EXPECT_EQ(r.hdop, sent.hdop);
        // The file holds one time a network, its first sighting, to the second.
        EXPECT_NEAR(r.firstSeen, sent.firstSeen, 0.1 * kSecond);
    }
}

TEST_F(LogCommandsTest, AFileOfNoKnownKindIsRefusedAndTheLogLeftAsItWas)
{
    const std::string log = WriteLog("a.qdl", {Network(0, 1, u"Home", 6, -55)});
    const std::string before = ReadBytes(log);
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {"name,lat,lon\n", ": is not a Quendal log, a WiGLE CSV file or an airodump-ng CSV file"},
        {"WigleWifi-1.6,appRelease=1\r\nMAC,SSID,Channel\r\n", ": has no AuthMode column"},
        {"\xEF\xBB\xBFWigleWifi-1.0", ": has no column names after its WigleWifi- line"},
    };
    for (const auto& c : cases) {
        std::ofstream(PathOf("other.csv"), std::ios::binary) << c.content;
        // The log is both the output and the first input, so a merge that wrote before it had read
        // every input would already have changed it when the bad file is met.
        CliRun run = Cli("merge '" + log + "' '" + log + "' '" + PathOf("other.csv") + "'");
        EXPECT_EQ(run.status, 2) << c.content;
        EXPECT_NE(run.err.find(PathOf("other.csv") + c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(log), before);
    }
}

} // namespace
