/*
 * Feeds hand-made beacon frames, parsed as a capture would be, into the table of heard networks
 * and checks the lists it gives back. Each test supplies its own microsecond times, so no real
 * clock takes part and both edges of the window can be hit exactly. Reading a list changes the
 * table: it drops the networks that have aged out and starts a new period for the strongest
 * signal. The order and times of the calls within a test therefore matter.
 */
#include "platform/wlan/capture/CHeardNetworks.h"

#include "CaptureFixture.h"

#include <gtest/gtest.h>

using namespace capture_fixture;

namespace {

// Parses a beacon built by the fixture and hands it to the table.
struct Heard {
    CCaptureFrameParser parser;
    // Kept after the call so that a test can compare the listed body with the length of the frame
    // it came from.
    Bytes frame;

    // Returns the table's own answer, which is false when it has no room for a new network. The
    // default beacon has the same BSSID each time, so repeated calls with it update one entry.
    bool Hear(CHeardNetworks* table, const Beacon& beacon, uint64_t us, int8_t signal = -50, uint16_t mhz = 2437)
    {
        frame = RadiotapFrame(signal, mhz, beacon);
        CapturedBeacon captured;
        // 127 is the link type of frames that begin with a radiotap header, which the fixture puts
        // in front.
        EXPECT_EQ(FrameKind::Beacon, parser.Parse(127, frame.data(), frame.size(), false, &captured));
        return table->Hear(captured, us);
    }
};

constexpr uint64_t kWindow = CHeardNetworks::kHeardWindowUs;

} // namespace

TEST(CHeardNetworks, KeepsANetworkForTenSecondsAfterItWasLastHeard)
{
    CHeardNetworks table;
    Heard heard;
    heard.Hear(&table, Beacon{}, 1000);
    // The window includes its far edge: a beacon exactly kWindow old is still listed, and one
    // microsecond later it is gone.
    EXPECT_EQ(1u, table.NetworksAt(1000 + kWindow).size());
    EXPECT_EQ(0u, table.NetworksAt(1001 + kWindow).size());
    EXPECT_EQ(0u, table.Size()) << "forgotten, not only hidden";
}

TEST(CHeardNetworks, ShowsEachNetworkAsItsLatestBeaconInTheOrderFirstHeard)
{
    CHeardNetworks table;
    Heard heard;
    Beacon second;
    second.last = 2;
    // The network ending in 2 is heard before the one ending in 1, so a list sorted by address
    // would fail here.
    heard.Hear(&table, second, 10);
    heard.Hear(&table, Beacon{}, 20, -80);
    Beacon renamed;
    renamed.ssid = "Renamed";
    // Bit 0 marks an access point and bit 4 (0x10) privacy, which the default capability lacks.
    // The privacy of 1 below can come only from this later beacon.
    renamed.capability = 0x0011;
    heard.Hear(&table, renamed, 30, -44);

    std::vector<WlanBss> list = table.NetworksAt(30);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(2, list[0].mac[5]);
    EXPECT_EQ(1, list[1].mac[5]);
    EXPECT_EQ(7u, list[1].ssidLength);
    EXPECT_EQ('R', list[1].ssid[0]);
    EXPECT_EQ(-44, list[1].signalDbm);
    EXPECT_EQ(static_cast<uint32_t>(-44), list[1].rssiField);
    EXPECT_EQ(1u, list[1].privacy);
    // The 24 is the management header: 4 + 6 + 12 + 2 bytes. What stays is 12 bytes of fixed
    // fields, 9 for the SSID element and 3 for the DS element, 24 in all.
    EXPECT_EQ(heard.frame.size() - Radiotap(0, 0).size() - 24, list[1].ies.size())
        << "the body as it stands, fixed fields first";
}

TEST(CHeardNetworks, TakesNameModeAndChannelFromTheBeacon)
{
    Beacon hidden;
    // Built with an explicit length, as a literal of null characters would give an empty string.
    // The listed length must stay 4.
    hidden.ssid = std::string(4, '\0');
    Beacon peer;
    // The ad hoc bit is set and the access point bit clear, which the table reports as mode 0.
    peer.capability = 0x0002;
    Beacon noDs;
    noDs.channel = 0;
    Beacon fiveGhz;
    fiveGhz.channel = 36;
    Beacon sixGhz;
    sixGhz.channel = 37;
    // dsConfig is in kHz. In the first case the beacon says channel 6 while the radio was on 2442
    // MHz, and the beacon wins with 2437000. Channel 37 heard at 6135 MHz is numbered in the 6 GHz
    // band: 5950 + 5 * 37 = 6135.
    const struct {
        const char* name;
        Beacon beacon;
        uint16_t mhz;
        uint32_t dsConfig;
        uint32_t mode;
    } cases[] = {
        {"a DS channel names the channel", Beacon{}, 2442, 2437000, 1},
        {"without one the radio's frequency", noDs, 2462, 2462000, 1},
        {"5 GHz", fiveGhz, 5180, 5180000, 1},
        {"6 GHz numbers by the radio's band", sixGhz, 6135, 6135000, 1},
        {"an ad hoc peer", peer, 2437, 2437000, 0},
        {"a hidden name as broadcast", hidden, 2437, 2437000, 1},
    };
    for (const auto& c : cases) {
        CHeardNetworks table;
        Heard heard;
        heard.Hear(&table, c.beacon, 5, -50, c.mhz);
        std::vector<WlanBss> list = table.NetworksAt(5);
        ASSERT_EQ(1u, list.size()) << c.name;
        EXPECT_EQ(c.dsConfig, list[0].dsConfig) << c.name;
        EXPECT_EQ(c.mode, list[0].infrastructureMode) << c.name;
        EXPECT_EQ(c.beacon.ssid.size(), list[0].ssidLength) << c.name;
    }
}

TEST(CHeardNetworks, HoldsAtMostItsCapacityOfRecentNetworks)
{
    CHeardNetworks table;
    Heard heard;
    Beacon beacon;
    // The index is spread over two address bytes so that the BSSIDs stay distinct beyond 256
    // networks: 300 gives fifth 1 and last 44.
    for (size_t i = 0; i < CHeardNetworks::kMaxNetworks; ++i) {
        beacon.fifth = static_cast<BYTE>(i >> 8);
        beacon.last = static_cast<BYTE>(i);
        ASSERT_TRUE(heard.Hear(&table, beacon, 100));
    }
    Beacon newcomer;
    newcomer.fifth = 0xFE;
    // A full table turns a new network away rather than pushing out one still in the window. One
    // microsecond later the same call succeeds with no list read in between, so hearing a beacon
    // also clears out aged entries. The size of 1 shows that all of them went, not just one.
    EXPECT_FALSE(heard.Hear(&table, newcomer, 100 + kWindow)) << "all still within the window";
    EXPECT_TRUE(heard.Hear(&table, newcomer, 101 + kWindow)) << "the others aged out";
    EXPECT_EQ(1u, table.Size());
}

// A list shows each network's strongest frame since the previous list, with the elements of its latest
// one; a network not heard since keeps the signal the last list showed.
TEST(CHeardNetworks, ShowsTheStrongestFrameSinceThePreviousList)
{
    CHeardNetworks table;
    Heard heard;
    Beacon renamed;
    renamed.ssid = "Later";
    heard.Hear(&table, Beacon{}, 0, -60);
    // The strongest frame is the middle one, so neither the first signal nor the last would pass
    // for it.
    heard.Hear(&table, Beacon{}, 100, -45);
    heard.Hear(&table, renamed, 200, -58);
    const struct {
        uint64_t at;
        int8_t heardSignal; // 0: nothing heard before the list
        int32_t listed;
    } lists[] = {{300, 0, -45}, {400, -70, -70}, {500, 0, -70}};
    std::vector<WlanBss> first = table.NetworksAt(lists[0].at);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(-45, first[0].signalDbm);
    EXPECT_EQ('L', first[0].ssid[0]) << "the latest beacon's name";
    // The -70 heard at 350 must replace the -45 already listed, though it is weaker, because the
    // first list ended that period. Nothing is heard before 500, so -70 is shown again.
    for (const auto& list : {lists[1], lists[2]}) {
        if (list.heardSignal != 0)
            heard.Hear(&table, renamed, list.at - 50, list.heardSignal);
        std::vector<WlanBss> shown = table.NetworksAt(list.at);
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(list.listed, shown[0].signalDbm) << list.at;
    }
}

// Networks age out in the order they were last heard, whatever order they were first heard in, and the
// list keeps the order of first hearing among those left.
TEST(CHeardNetworks, AgesNetworksOutByTheirLastFrame)
{
    CHeardNetworks table;
    Heard heard;
    Beacon a;
    Beacon b;
    b.last = 2;
    Beacon c;
    c.last = 3;
    heard.Hear(&table, a, 0);
    heard.Hear(&table, b, 1000);
    heard.Hear(&table, c, 2000);
    heard.Hear(&table, a, 5000);
    // Each call drops what has aged out by the given time, so the calls below must go forward in
    // time.
    auto lastBytes = [&](uint64_t at) {
        std::vector<int> order;
        for (const WlanBss& bss : table.NetworksAt(at))
            order.push_back(bss.mac[5]);
        return order;
    };
    // Here b, last heard at 1000, is exactly at the edge. A microsecond later it goes, while a,
    // first heard before it, stays because of its frame at 5000.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), lastBytes(1000 + kWindow));
    EXPECT_EQ((std::vector<int>{1, 3}), lastBytes(1001 + kWindow));
    heard.Hear(&table, b, 1001 + kWindow);
    EXPECT_EQ((std::vector<int>{1, 3, 2}), lastBytes(2000 + kWindow)) << "b is heard anew, after the others";
    // By now a is one microsecond too old and c went before it, which leaves the b heard again at
    // 1001 + kWindow.
    EXPECT_EQ((std::vector<int>{2}), lastBytes(5001 + kWindow));
    EXPECT_EQ(1u, table.Size());
}
