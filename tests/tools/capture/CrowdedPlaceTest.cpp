// quendal-cli in crowded places, run as a user runs it: captures and a simulated neighbourhood with far
// more networks than one small driver answer holds, beacons padded to hide others, a capture whose file
// name is long, a list that empties, a beacon longer than the air allows, and a signal that cycles.

#include "tests/platform/wlan/capture/CaptureFixture.h"
#include "tests/tools/capture/CCaptureCliTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace capture_fixture;

namespace {

constexpr uint64_t kStartUs = 1715342400ull * 1000000;

// The elements of a current WPA2 access point after its DS parameter set: rates, TIM, country, RSN, HT
// and VHT, and vendor elements, about 250 bytes in all. `padding` more bytes in vendor elements of 240
// go before the RSN element, where cutting the block after its last security element keeps them.
Bytes Wpa2Elements(size_t padding = 0)
{
    Bytes e;
    Append(&e, Element(1, "\x82\x84\x8b\x96\x0c\x12\x18\x24"));
    for (; padding > 0; padding -= std::min<size_t>(padding, 240))
        Append(&e,
               Element(221, std::string("\x00\x10\x18\x02", 4) + std::string(std::min<size_t>(padding, 240) - 4, 'P')));
    Append(&e, Element(5, std::string("\x00\x03\x00\x00", 4)));
    Append(&e, Element(7, std::string("DE \x01\x0d\x14", 6)));
    Append(&e,
           Element(48, std::string("\x01\x00\x00\x0f\xac\x04\x01\x00\x00\x0f\xac\x04\x01\x00\x00\x0f\xac\x02", 18)));
    Append(&e, Element(45, std::string(26, '\x11')));
    Append(&e, Element(61, std::string(22, '\x06')));
    Append(&e, Element(191, std::string(12, '\x32')));
    Append(&e, Element(221, std::string("\x00\x50\xf2\x04", 4) + std::string(60, '\x10')));
    Append(&e, Element(221, std::string("\x00\x50\xf2\x02\x01\x01", 6) + std::string(18, '\x00')));
    return e;
}

Beacon CrowdBeacon(int network, size_t padding = 0)
{
    Beacon b;
    b.fifth = static_cast<BYTE>(0x40 + (network >> 8));
    b.last = static_cast<BYTE>(network);
    b.ssid = "Flat " + std::to_string(network);
    b.channel = 1 + network % 11;
    b.capability = 0x0011;
    b.extra = Wpa2Elements(padding);
    return b;
}

// `networks` networks beaconing ten times a second for `seconds`, each at its own steady signal; the
// first `padded` of them strongest and with 1.9 KB of elements each.
std::vector<Record> CrowdCapture(int networks, int seconds, int padded = 0)
{
    std::vector<Record> records;
    for (int round = 0; round < seconds * 10; ++round)
        for (int n = 0; n < networks; ++n) {
            const bool isPadded = n < padded;
            const int8_t signal = static_cast<int8_t>(isPadded ? -30 : -50 - n % 40);
            records.push_back({kStartUs + round * 100000ull + n * (100000ull / networks),
                               RadiotapFrame(signal, 2412, CrowdBeacon(n, isPadded ? 1650 : 0))});
        }
    return records;
}

class CrowdedPlaceTest : public CCaptureCliTest {
protected:
    // One field of a logged network's dump line; empty when the network was not logged.
    static std::string Field(const Logged& logged, const std::string& bssid, size_t field)
    {
        auto found = logged.find(bssid);
        return found == logged.end() || found->second.size() <= field ? "" : found->second[field];
    }

    static std::string LastScanLine(const std::string& output)
    {
        const size_t at = output.rfind("in range");
        return at == std::string::npos ? "" : output.substr(at, output.find("  new", at) - at);
    }
};

} // namespace

// Every network in range reaches the log, and every one is in range at once: as many as a street or a
// block of flats holds, four of them padded to hide the others, and one capture behind a long name.
TEST_F(CrowdedPlaceTest, EveryNetworkOfACrowdedCaptureReachesTheLog)
{
    const struct {
        const char* what;
        std::string file;
        int networks;
        int padded;
    } cases[] = {
        {"300 WPA2 networks beaconing at once", "street.pcap", 300, 0},
        {"four padded beacons among ten networks", "padded.pcap", 14, 4},
        {"a file name of 80 characters", std::string(75, 'n') + ".pcap", 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WritePcap(PathOf(c.file), CrowdCapture(c.networks, 3, c.padded));
        std::string output;
        Logged logged = ScanWlanAndDump("pcap:" + PathOf(c.file), 2, &output);
        EXPECT_EQ(static_cast<size_t>(c.networks), logged.size());
        const std::string all = std::to_string(c.networks);
        EXPECT_EQ("in range " + all + " / " + all, LastScanLine(output)) << output;
        EXPECT_EQ("Flat 4", Field(logged, "00:11:22:33:40:04", 10));
        EXPECT_EQ("6", Field(logged, "00:11:22:33:40:04", 14)) << "its RSN element read, padding or not";
    }
}

TEST_F(CrowdedPlaceTest, EveryNetworkOfACrowdedScenarioReachesTheLog)
{
    std::ofstream scenario(PathOf("block.scn"));
    scenario << "adapter wlan0 wireless\n";
    for (int i = 0; i < 300; ++i) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "network 02:00:00:00:%02x:%02x ssid=\"Flat %d\" channel=%d privacy=on ie=rsn "
                      "signal=%d\n",
                      i >> 8, i & 0xFF, i, 1 + i % 11, -45 - i % 50);
        scenario << line;
    }
    scenario.close();
    std::string output;
    EXPECT_EQ(300u, ScanWlanAndDump("sim:" + PathOf("block.scn"), 2, &output).size());
    EXPECT_EQ("in range 300 / 300", LastScanLine(output)) << output;
}

// When every network has left, the list is empty: an answer like any other, so every record leaves
// range.
TEST_F(CrowdedPlaceTest, AnEmptiedListTakesEveryNetworkOutOfRange)
{
    WritePcap(PathOf("ended.pcap"), CrowdCapture(5, 1));
    std::string output;
    Logged logged = ScanWlanAndDump("pcap:" + PathOf("ended.pcap"), 13, &output);
    ASSERT_EQ(5u, logged.size());
    EXPECT_EQ("in range 0 / 5", LastScanLine(output)) << output;
    for (const auto& [bssid, fields] : logged)
        EXPECT_EQ("0", fields[1]) << bssid;
}

// A management frame holds at most 2,304 bytes of body: a beacon claiming more is damaged, skipped and
// counted, and the networks beside it are logged as ever.
TEST_F(CrowdedPlaceTest, ABeaconLongerThanTheAirAllowsIsADamagedFrame)
{
    Beacon oversized = CrowdBeacon(1, 2304);
    WritePcap(PathOf("long.pcap"), {{kStartUs, RadiotapFrame(-40, 2412, oversized)},
                                    {kStartUs + 1000, RadiotapFrame(-60, 2412, CrowdBeacon(2))}});
    int status = 0;
    std::string info = Cli("capture-info '" + PathOf("long.pcap") + "'", &status);
    EXPECT_NE(std::string::npos, info.find("frames skipped: 1\n")) << info;
    EXPECT_NE(std::string::npos, info.find("beacons and probe responses: 1\n")) << info;
    std::string output;
    Logged logged = ScanWlanAndDump("pcap:" + PathOf("long.pcap"), 2, &output);
    EXPECT_EQ(1u, logged.size());
    EXPECT_EQ(1u, logged.count("00:11:22:33:40:02"));
}

// The best signal is the strongest frame heard, as a peer reading the same capture reports it, not the
// frame that happened to come last before a scan: here the signal cycles, and the last frame before
// every scan (at 0.75 s, 1.5 s, 2.25 s ...) is a weak one.
TEST_F(CrowdedPlaceTest, TheBestSignalIsTheStrongestFrameHeard)
{
    std::vector<Record> records;
    for (int frame = 0; frame < 40; ++frame) {
        const int8_t signal = static_cast<int8_t>(frame % 7 == 3 ? -47 : -60 - frame % 3);
        records.push_back({kStartUs + frame * 100000ull, RadiotapFrame(signal, 2412, CrowdBeacon(7))});
    }
    WritePcap(PathOf("cycle.pcap"), records);
    std::string output;
    Logged logged = ScanWlanAndDump("pcap:" + PathOf("cycle.pcap"), 4, &output);
    EXPECT_EQ("-47", Field(logged, "00:11:22:33:40:07", 4));
}
