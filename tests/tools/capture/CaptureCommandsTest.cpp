// quendal-cli on 802.11 captures, run as a user runs it: capture-info, a scan on --wlan pcap:FILE, and
// the same capture read by airodump-ng side by side.

#include "tests/netlog/ExternalTool.h"
#include "tests/platform/wlan/capture/CaptureFixture.h"
#include "tests/tools/capture/CCaptureCliTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace capture_fixture;

namespace {

// Debian's python3-scapy installs for the system's own interpreter.
const std::string kPython = "/usr/bin/python3";

class CaptureCommandsTest : public CCaptureCliTest {};

} // namespace

TEST_F(CaptureCommandsTest, CaptureInfoCountsFramesNetworksAndTheTimeSpan)
{
    Beacon other;
    other.last = 2;
    Bytes cut = RadiotapFrame(-40, 2437, other);
    cut.resize(cut.size() - 1); // the DS parameter set loses its channel
    const uint64_t t0 = 1715342400ull * 1000000;
    WritePcapng(PathOf("walk.pcapng"), {{t0, RadiotapFrame(-50, 2412, Beacon{})},
                                        {t0 + 250000, cut},
                                        {t0 + 2500000, RadiotapFrame(-45, 2437, other)},
                                        {t0 + 61500000, RadiotapFrame(-52, 2412, Beacon{})}});
    int status = 0;
    std::string out = Cli("capture-info '" + PathOf("walk.pcapng") + "'", &status);
    EXPECT_EQ(0, status);
    EXPECT_NE(
        std::string::npos,
        out.find("link type: 127 (radiotap)\nframes read: 4\nframes skipped: 1\nframes cut by the snap length: 0\n"
                 "beacons and probe responses: 3\n"
                 "networks heard: 2\nfirst frame: 2024-05-10 12:00:00.000000 UTC\n"
                 "last frame: 2024-05-10 12:01:01.500000 UTC\ntime span: 61.500000 s\n"))
        << out;
}

// A compressed capture reads as the same capture uncompressed, whatever its name says; one cut short
// gives what it holds, with a warning.
TEST_F(CaptureCommandsTest, ReadsGzipCompressedCapturesByTheirContent)
{
    REQUIRE_TOOLS("gzip");
    Beacon other;
    other.last = 2;
    std::vector<Record> records;
    const uint64_t t0 = 1715342400ull * 1000000;
    for (int i = 0; i < 400; ++i)
        records.push_back({t0 + i * 50000ull, RadiotapFrame(-50, 2412, i % 2 ? other : Beacon{})});
    WritePcapng(PathOf("walk.pcapng"), records);
    int status = 0;
    RunTool("gzip -c '" + PathOf("walk.pcapng") + "' > '" + PathOf("walk.pcapng.gz") + "' && cp '" +
                PathOf("walk.pcapng.gz") + "' '" + PathOf("named-plain.pcap") + "' && head -c 1000 '" +
                PathOf("walk.pcapng.gz") + "' > '" + PathOf("cut.cap.gz") + "'",
            &status);
    ASSERT_EQ(0, status);
    const std::string whole = Cli("capture-info '" + PathOf("walk.pcapng") + "'", &status);
    const std::string counts = whole.substr(whole.find('\n') + 1);
    for (const char* name : {"walk.pcapng.gz", "named-plain.pcap"}) {
        std::string out = Cli("capture-info '" + PathOf(name) + "'", &status);
        EXPECT_EQ(0, status) << out;
        EXPECT_EQ("file: " + PathOf(name) + "\n" + counts, out);
    }
    EXPECT_NE(std::string::npos, counts.find("frames read: 400\n")) << counts;
    std::string cut = Cli("capture-info '" + PathOf("cut.cap.gz") + "'", &status);
    EXPECT_EQ(0, status) << cut;
    EXPECT_NE(std::string::npos, cut.find("warning: " + PathOf("cut.cap.gz") + ": the capture is cut")) << cut;
    EXPECT_NE(std::string::npos, cut.find("networks heard: 2\n")) << cut;
    EXPECT_EQ(2u, ScanAndDump(PathOf("walk.pcapng.gz"), 5).size());
}

// Each packet of a pcapng file is read by its own interface's link type; an Ethernet interface's
// packets are read and passed over.
TEST_F(CaptureCommandsTest, ReadsEveryInterfaceOfAPcapngByItsLinkType)
{
    Beacon bare;
    bare.last = 2;
    Beacon ppi;
    ppi.last = 3;
    Bytes ppiFrame = Ppi(-61, 2437);
    Append(&ppiFrame, Frame(ppi));
    Bytes bareFrame = Frame(bare);
    const uint64_t t0 = 1715342400ull * 1000000;
    WriteBytes(PathOf("mixed.pcapng"),
               PcapngSection({{1}, {127}, {105}, {192}}, {{0, t0, Bytes(60, 0x11)},
                                                          {1, t0 + 1000, RadiotapFrame(-50, 2412, Beacon{})},
                                                          {2, t0 + 2000, bareFrame},
                                                          {3, t0 + 3000, ppiFrame}}));
    int status = 0;
    std::string out = Cli("capture-info '" + PathOf("mixed.pcapng") + "'", &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("link types: 1, 127 (radiotap), 105 (802.11), 192 (PPI)\nframes read: 4\n"
                                          "frames skipped: 0\nframes cut by the snap length: 0\n"
                                          "beacons and probe responses: 3\nnetworks heard: 3\n"))
        << out;
    std::map<std::string, std::vector<std::string>> logged = ScanAndDump(PathOf("mixed.pcapng"), 3);
    ASSERT_EQ(3u, logged.size());
    EXPECT_EQ("-61", logged["00:11:22:33:44:03"][4]) << "the PPI header's signal";
    EXPECT_EQ("-100", logged["00:11:22:33:44:02"][4]) << "bare 802.11 carries no signal";
}

// Stamps before 1970 stay in the past, a clock counting whole seconds keeps its year, and a stamp that
// goes back counts as the one before it: the replay goes on to the later networks.
TEST_F(CaptureCommandsTest, StampsBefore1970AndInSecondsReplayInOrder)
{
    Beacon second;
    second.last = 2;
    PcapngInterface before1970;
    before1970.hasTimeOffset = true;
    before1970.timeOffsetSeconds = -86400; // a day before the stamps: 1969-12-31
    PcapngInterface seconds;
    seconds.timeResolution = 0;
    const struct {
        const char* name;
        PcapngInterface interface;
        std::vector<uint64_t> stamps;
        const char* times;
    } cases[] = {
        {"before-1970.pcapng",
         before1970,
         {0, 4000000, 1000000, 5000000},
         "first frame: 1969-12-31 00:00:00.000000 UTC\nlast frame: 1969-12-31 00:00:05.000000 UTC\n"
         "time span: 5.000000 s\n"},
        {"seconds.pcapng",
         seconds,
         {1715342400, 1715342404, 1715342401, 1715342405},
         "first frame: 2024-05-10 12:00:00.000000 UTC\nlast frame: 2024-05-10 12:00:05.000000 UTC\n"
         "time span: 5.000000 s\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PcapngPacket> packets;
        for (size_t i = 0; i < c.stamps.size(); ++i)
            packets.push_back({0, c.stamps[i], RadiotapFrame(-50, 2412, i < 2 ? Beacon{} : second)});
        WriteBytes(PathOf(c.name), PcapngSection({c.interface}, packets));
        int status = 0;
        std::string out = Cli("capture-info '" + PathOf(c.name) + "'", &status);
        EXPECT_EQ(0, status) << out;
        EXPECT_NE(std::string::npos, out.find(c.times)) << out;
        std::map<std::string, std::vector<std::string>> logged = ScanAndDump(PathOf(c.name), 8);
        EXPECT_EQ(2u, logged.size()) << "the later network is heard";
    }
}

// capture-info counts the networks exactly as far as the capture table holds them, then says more.
TEST_F(CaptureCommandsTest, CountsNetworksUpToTheTableAndThenSaysMore)
{
    for (int networks : {16384, 16385}) {
        std::vector<Record> records;
        for (int i = 0; i < networks; ++i) {
            Beacon beacon;
            beacon.fifth = static_cast<BYTE>(i >> 8);
            beacon.last = static_cast<BYTE>(i);
            records.push_back({1715342400ull * 1000000 + static_cast<uint64_t>(i), Frame(beacon)});
            if (i % 1000 == 0)
                records.push_back({1715342400ull * 1000000 + static_cast<uint64_t>(i), Frame(beacon)});
        }
        WritePcap(PathOf("many.pcap"), records, 105);
        int status = 0;
        std::string out = Cli("capture-info '" + PathOf("many.pcap") + "'", &status);
        EXPECT_EQ(0, status) << out;
        EXPECT_NE(std::string::npos,
                  out.find(networks == 16384 ? "networks heard: 16384\n" : "networks heard: more than 16384\n"))
            << out;
    }
}

TEST_F(CaptureCommandsTest, AScanOfACaptureLogsWhatItsBeaconsSay)
{
    Beacon wpa2;
    wpa2.ssid = "Office";
    wpa2.channel = 36;
    wpa2.capability = 0x0011;
    wpa2.extra =
        Element(48, std::string("\x01\x00\x00\x0f\xac\x04\x01\x00\x00\x0f\xac\x04\x01\x00\x00\x0f\xac\x02", 18));
    Beacon hidden;
    hidden.last = 2;
    hidden.ssid = "";
    Beacon peer;
    peer.last = 3;
    peer.ssid = "Peer";
    peer.capability = 0x0002;
    const uint64_t t0 = 1715342400ull * 1000000;
    WritePcap(PathOf("walk.pcap"), {{t0, RadiotapFrame(-70, 5180, wpa2)},
                                    {t0 + 100000, RadiotapFrame(-60, 2437, hidden)},
                                    {t0 + 200000, RadiotapFrame(-65, 2437, peer)},
                                    {t0 + 3000000, RadiotapFrame(-48, 5180, wpa2)}});
    std::map<std::string, std::vector<std::string>> logged = ScanAndDump(PathOf("walk.pcap"), 12);
    ASSERT_EQ(3u, logged.size());
    // bestRssi, ssid, channel, mode and security, as the adapter class decoded them.
    auto fields = [&](const std::string& bssid) {
        const std::vector<std::string>& f = logged[bssid];
        return std::vector<std::string>{f[4], f[10], f[12], f[13], f[14]};
    };
    EXPECT_EQ((std::vector<std::string>{"-48", "Office", "554", "1", "6"}), fields("00:11:22:33:44:01"));
    EXPECT_EQ((std::vector<std::string>{"-60", "NoName-001122334402", "6", "1", "0"}), fields("00:11:22:33:44:02"));
    EXPECT_EQ((std::vector<std::string>{"-65", "Peer", "6", "0", "0"}), fields("00:11:22:33:44:03"));
    EXPECT_EQ("1", logged["00:11:22:33:44:01"][1]) << "heard 9 s before the scan ended";
    EXPECT_EQ("0", logged["00:11:22:33:44:03"][1]) << "aged out 10 s after it was last heard";
}

TEST_F(CaptureCommandsTest, ASourceThatCannotBeListenedToIsRefusedWithStatus2)
{
    std::ofstream(PathOf("notes.pcap")) << "not a capture\n";
    WritePcap(PathOf("ethernet.pcap"), {{0, Bytes(60, 0)}}, 1);
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"capture-info '" + PathOf("notes.pcap") + "'", PathOf("notes.pcap") + ": "},
        {"capture-info '" + PathOf("missing.pcap") + "'", PathOf("missing.pcap") + ": "},
        {"--wlan 'pcap:" + PathOf("ethernet.pcap") + "' adapters", PathOf("ethernet.pcap") + ": link type 1"},
        {"--wlan monitor:nosuch0 scan --ticks 1", "nosuch0: no such network interface"},
        {"--wlan monitor:lo scan --ticks 1", "lo: not a wireless interface"},
    };
    for (const auto& c : cases) {
        int status = 0;
        std::string out = Cli(c.arguments, &status);
        EXPECT_EQ(2, status) << c.arguments;
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
    }
}

// The side-by-side capture of make_capture.py behind one kind of capture header, kept whole or cut to a
// snap length.
struct SideBySide {
    const char* header;
    int snapLength;
    const char* linkTypeLine;
    bool peerSignal; // airodump-ng 1.7 reads no signal of a Prism or PPI header (its Power reads 0)
    bool badFcsTold; // Prism and AVS headers have no flag for a failed checksum
};

class CaptureSideBySideTest : public CaptureCommandsTest, public ::testing::WithParamInterface<SideBySide> {
protected:
    // The capture made by scapy; empty, with the test failed, when it could not be made.
    std::string MakeCapture()
    {
        const std::string capture = PathOf("side.pcap");
        int status = 0;
        std::string made = RunTool(kPython + " " QUENDAL_SOURCE_DIR "/tests/tools/capture/make_capture.py '" + capture +
                                       "' " + GetParam().header + " " + std::to_string(GetParam().snapLength),
                                   &status);
        EXPECT_EQ(0, status) << made;
        return status == 0 ? capture : "";
    }

    // airodump-ng's CSV rows by lower-case BSSID.
    std::map<std::string, std::vector<std::string>> Airodump(const std::string& capture)
    {
        // airodump-ng reads the file and then waits for more; an interrupt makes it write its CSV and end.
        // It lives in /usr/sbin, which a user's PATH may leave out.
        int status = 0;
        RunTool("cd '" + m_dir.string() + "' && PATH=\"$PATH:/usr/sbin:/sbin\" timeout -s INT 5 airodump-ng -r '" +
                    capture + "' --write peer --output-format csv --background 1 </dev/null",
                &status);
        std::ifstream csv(PathOf("peer-01.csv"));
        EXPECT_TRUE(csv) << "airodump-ng wrote no CSV";
        std::map<std::string, std::vector<std::string>> peer;
        for (std::string line; std::getline(csv, line) && line.find("Station MAC") == std::string::npos;) {
            std::vector<std::string> f = SplitFields(line, ',');
            if (f.size() < 14 || f[0] == "BSSID")
                continue;
            for (char& c : f[0])
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            peer[f[0]] = f;
        }
        return peer;
    }
};

// The captures airodump-ng reads too.
class AirodumpSideBySideTest : public CaptureSideBySideTest {};

// Every kind of capture is read alike: the same networks with the same names, channels, privacy and
// best signals, whatever header the driver put before the frames, and a capture cut to 96 bytes a
// frame still gives every network, its name and channel.
TEST_P(CaptureSideBySideTest, EveryHeaderGivesTheSameNetworks)
{
    REQUIRE_MACHINE(std::system((kPython + " -c 'import scapy' 2>/dev/null").c_str()) == 0,
                    "python3-scapy is not installed");
    const std::string capture = MakeCapture();
    ASSERT_NE("", capture);
    int status = 0;
    std::string info = Cli("capture-info '" + capture + "'", &status);
    EXPECT_EQ(0, status) << info;
    EXPECT_NE(std::string::npos, info.find(std::string(GetParam().linkTypeLine) + "\n")) << info;
    EXPECT_NE(std::string::npos, info.find("networks heard: 7\n")) << info;
    EXPECT_NE(std::string::npos, info.find(GetParam().snapLength < 200 ? "frames cut by the snap length: 400\n"
                                                                       : "frames cut by the snap length: 0\n"))
        << info;

    std::map<std::string, std::vector<std::string>> quendal = ScanAndDump(capture, 40);
    ASSERT_EQ(7u, quendal.size());
    const std::map<std::string, std::string> names = {{"00:0a:00:00:00:01", "OpenCafe"},
                                                      {"00:0a:00:00:00:02", "OldWep"},
                                                      {"00:0a:00:00:00:03", "WpaHome"},
                                                      {"00:0a:00:00:00:04", "Wpa2Office"},
                                                      {"00:0a:00:00:00:05", "NoName-000a00000005"},
                                                      {"00:0a:00:00:00:07", "NoName-000a00000007"},
                                                      {"02:0a:00:00:00:06", "AdHocPeer"}};
    for (const auto& [bssid, name] : names)
        EXPECT_EQ(name, quendal[bssid][10]) << bssid;
    EXPECT_EQ("-42", quendal["00:0a:00:00:00:01"][4]) << "not the -10 dBm of its damaged copies";
    EXPECT_EQ("-48", quendal["00:0a:00:00:00:04"][4]);
    EXPECT_EQ("554", quendal["00:0a:00:00:00:04"][12]) << "channel 36";
}

// A capture made by scapy, read by quendal-cli's scan and by airodump-ng. Where they differ by design:
// - Damaged frames: Quendal skips beacons whose capture header says the checksum failed and frames whose
//   elements do not hold together; airodump-ng 1.7 takes them, and lists the networks heard only
//   through them (00:0a:00:00:00:98 and :99) and a BSSID read out of random bytes.
// - Hidden names: Quendal's adapter class names a network without a name NoName-<MAC>; airodump-ng
//   leaves ESSID empty and gives the length broadcast (0, or 5 for five zero bytes).
// - 5 GHz channels: the adapter class's channel rule (frequency - 2407 MHz) / 5 stores channel c as
//   518 + c; airodump-ng shows c.
// - Signals: airodump-ng's Power is its own average over the latest frames, which reads 1 to 2 dB
//   above the antenna signal the frames carry (a constant -61 dBm reads -59). The capture holds every
//   network's peak for its last 10 s, so Quendal's best signal and airodump-ng's Power both name the
//   peak; they must agree within those 2 dB. airodump-ng reads no signal from Prism and PPI headers.
// - A frame cut by the snap length: both read the elements before the cut, so a network whose WPA or
//   RSN element was cut off shows as WEP in both.
TEST_P(AirodumpSideBySideTest, FindsWhatAirodumpFindsInTheSameCapture)
{
    REQUIRE_TOOLS("airodump-ng", "timeout");
    REQUIRE_MACHINE(std::system((kPython + " -c 'import scapy' 2>/dev/null").c_str()) == 0,
                    "python3-scapy is not installed");
    const std::string capture = MakeCapture();
    ASSERT_NE("", capture);
    std::map<std::string, std::vector<std::string>> quendal = ScanAndDump(capture, 40);
    std::map<std::string, std::vector<std::string>> peer = Airodump(capture);

    std::vector<std::string> onlyDamaged = {"00:0a:00:00:00:99", "15:16:17:18:19:1a"};
    if (GetParam().badFcsTold)
        onlyDamaged.push_back("00:0a:00:00:00:98");
    for (const std::string& bssid : onlyDamaged) {
        EXPECT_EQ(0u, quendal.count(bssid)) << bssid;
        EXPECT_EQ(1u, peer.erase(bssid)) << bssid;
    }
    ASSERT_EQ(7u, quendal.size());
    std::vector<std::string> ours;
    std::vector<std::string> theirs;
    for (const auto& [bssid, f] : quendal)
        ours.push_back(bssid);
    for (const auto& [bssid, f] : peer)
        theirs.push_back(bssid);
    ASSERT_EQ(ours, theirs);

    const std::map<std::string, std::string> privacy = {{"0", "OPN"}, {"1", "WEP"}, {"3", "WPA"}, {"6", "WPA2"}};
    for (const auto& [bssid, f] : quendal) {
        SCOPED_TRACE(bssid);
        const std::vector<std::string>& p = peer[bssid];
        const std::string name = f[10];
        if (name.starts_with("NoName-")) {
            EXPECT_TRUE(p[13].empty()) << p[13];
            EXPECT_NE("", p[12]);
        } else {
            EXPECT_EQ(p[13], name);
        }
        const int channel = std::stoi(f[12]);
        EXPECT_EQ(std::stoi(p[3]), channel > 14 ? channel - 518 : channel);
        EXPECT_EQ(p[5], privacy.at(f[14]));
        const int best = std::stoi(f[4]);
        const int power = std::stoi(p[8]);
        if (GetParam().peerSignal) {
            EXPECT_LE(best, power);
            EXPECT_GE(best + 2, power);
        } else {
            EXPECT_EQ(0, power);
        }
    }
    EXPECT_EQ("0", quendal["02:0a:00:00:00:06"][13]) << "the peer is ad hoc";
    if (!GetParam().peerSignal)
        return;

    // airodump-ng's CSV merged into a log gives the networks the scan found, with the same channels and
    // security; its names are the broadcast ones (empty where the scan says NoName-), and it cannot tell
    // a peer from an access point. The BSSID read out of random bytes has no signal (Power -1) and is
    // skipped.
    int status = 0;
    std::string merged = Cli("merge '" + PathOf("airodump.qdl") + "' '" + PathOf("peer-01.csv") + "'", &status);
    ASSERT_EQ(0, status) << merged;
    std::map<std::string, std::vector<std::string>> fromCsv;
    std::stringstream dump(Cli("dump '" + PathOf("airodump.qdl") + "'", &status));
    for (std::string line; std::getline(dump, line);) {
        std::vector<std::string> f = SplitFields(line, '\t');
        if (f.size() == 15)
            fromCsv[f[9]] = f;
    }
    for (const char* damaged : {"00:0a:00:00:00:98", "00:0a:00:00:00:99"})
        EXPECT_EQ(1u, fromCsv.erase(damaged)) << damaged;
    EXPECT_NE(std::string::npos, merged.find("1 rows skipped")) << "the one without a signal: " << merged;
    ASSERT_EQ(quendal.size(), fromCsv.size());
    for (const auto& [bssid, f] : quendal) {
        SCOPED_TRACE(bssid);
        ASSERT_EQ(1u, fromCsv.count(bssid));
        const std::vector<std::string>& c = fromCsv[bssid];
        EXPECT_EQ(f[10].starts_with("NoName-") ? "" : f[10], c[10]);
        EXPECT_EQ(f[12], c[12]) << "channel as the log stores it";
        EXPECT_EQ(f[14], c[14]) << "security";
        EXPECT_EQ(peer[bssid][8], c[4]) << "the best signal is airodump-ng's Power";
        EXPECT_EQ("1", c[13]);
    }
}

std::string NameOf(const ::testing::TestParamInfo<SideBySide>& info)
{
    return std::string(info.param.header) + std::to_string(info.param.snapLength);
}

constexpr SideBySide kRadiotap{"radiotap", 65535, "link type: 127 (radiotap)", true, true};
constexpr SideBySide kPrism{"prism", 65535, "link type: 119 (Prism)", false, false};
constexpr SideBySide kPpi{"ppi", 65535, "link type: 192 (PPI)", false, true};
constexpr SideBySide kCutRadiotap{"radiotap", 96, "link type: 127 (radiotap)", true, true};

INSTANTIATE_TEST_SUITE_P(Headers, CaptureSideBySideTest,
                         ::testing::Values(kRadiotap, kPrism,
                                           SideBySide{"avs", 65535, "link type: 163 (AVS)", false, false}, kPpi,
                                           kCutRadiotap),
                         NameOf);
// airodump-ng 1.7 reads no AVS capture.
INSTANTIATE_TEST_SUITE_P(Headers, AirodumpSideBySideTest, ::testing::Values(kRadiotap, kPrism, kPpi, kCutRadiotap),
                         NameOf);
