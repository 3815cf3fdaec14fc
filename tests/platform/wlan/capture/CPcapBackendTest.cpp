/*
 * Writes small captures into a temporary folder, opens them as a wireless backend and asks for its
 * networks while a virtual clock moves by hand. The replay follows the platform clock: a frame
 * counts as heard once as much time has passed since opening as lies between it and the first
 * frame. The clock must therefore be installed before the file is opened. Further tests cover
 * files that are refused, damaged or cut short, and the single adapter the file appears as.
 */
#include "platform/wlan/capture/CPcapBackend.h"

#include "CaptureFixture.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Trace.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace capture_fixture;

namespace {

constexpr uint64_t kT0 = 1700000000ull * 1000000; // capture time of the first frame
// Unrelated to the capture's own stamps, so the replay can pass only if it goes by elapsed time.
// The third field is the day of the week; 10 is the day and 12 the hour.
const SYSTEMTIME kStart{2024, 5, 0, 10, 12, 0, 0, 0};

class CPcapBackendTest : public ::testing::Test {
protected:
    void SetUp() override { SetPlatformClock(&m_clock); }
    // Takes the clock out of global use before the member it points to is destroyed.
    void TearDown() override { SetPlatformClock(nullptr); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // The BSSIDs' last bytes in the backend's list now.
    std::vector<int> Heard(CPcapBackend& backend)
    {
        std::vector<WlanBss> list;
        LONG error = 0;
        // The adapter's name comes from the path that Open stored, so Open has to be called first.
        EXPECT_TRUE(backend.QueryBssidList(CPcapBackend::AdapterNameFor(m_path), &list, &error));
        std::vector<int> lasts;
        for (const WlanBss& bss : list)
            lasts.push_back(bss.mac[5]);
        return lasts;
    }

    // A failed open is reported here with its reason but does not stop the test, so callers assert
    // the result before using it.
    std::unique_ptr<CPcapBackend> Open(const std::string& path)
    {
        m_path = path;
        std::string error;
        std::unique_ptr<CPcapBackend> backend = CPcapBackend::Open(path, &error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }

    CVirtualClock m_clock{kStart, 4000000000u};
    CTestFolder m_folder{"pcap"};
    // Refers to the path inside m_folder, so it must be declared after it.
    const std::filesystem::path& m_dir = m_folder.Path();
    std::string m_path;
};

Beacon Network(BYTE last)
{
    Beacon beacon;
    beacon.last = last;
    return beacon;
}

// Network 1 at 0 s and 8 s, network 2 at 5 s, a data frame at 6 s.
std::vector<Record> ThreeBeacons()
{
    // The 30 bytes of 0x08 after the radiotap header begin with the frame control byte of a data
    // frame, so this record adds no network.
    Bytes data = Radiotap(-50, 2437);
    Append(&data, Bytes(30, 0x08));
    return {{kT0, RadiotapFrame(-50, 2437, Network(1))},
            {kT0 + 5000000, RadiotapFrame(-60, 2437, Network(2))},
            {kT0 + 6000000, data},
            {kT0 + 8000000, RadiotapFrame(-55, 2437, Network(1))}};
}

using Ints = std::vector<int>;

} // namespace

TEST_F(CPcapBackendTest, ReplaysTheCaptureOnThePlatformClockAndAgesNetworksOut)
{
    for (bool pcapng : {false, true}) {
        SCOPED_TRACE(pcapng ? "pcapng" : "pcap");
        const std::string path = PathOf(pcapng ? "drive.pcapng" : "drive.pcap");
        pcapng ? WritePcapng(path, ThreeBeacons()) : WritePcap(path, ThreeBeacons());
        // A new clock for each format, so both replays start from zero elapsed time.
        CVirtualClock clock(kStart, 123);
        SetPlatformClock(&clock);
        std::unique_ptr<CPcapBackend> backend = Open(path);
        ASSERT_TRUE(backend);
        EXPECT_EQ(Ints{1}, Heard(*backend));
        // Stops one millisecond short of network 2's beacon at 5 s, and the next step reaches it.
        clock.Advance(4999);
        EXPECT_EQ(Ints{1}, Heard(*backend));
        clock.Advance(1);
        EXPECT_EQ((Ints{1, 2}), Heard(*backend));
        // Now at 15 s: network 2 is exactly 10 s old and still listed, network 1 was last heard 7
        // s ago. One more millisecond drops network 2.
        clock.Advance(10000);
        EXPECT_EQ((Ints{1, 2}), Heard(*backend)) << "network 2 was heard exactly 10 s ago";
        clock.Advance(1);
        EXPECT_EQ(Ints{1}, Heard(*backend));
        // At 18.001 s network 1's last beacon, from 8 s, is just past the 10 s as well.
        clock.Advance(3000);
        EXPECT_EQ(Ints{}, Heard(*backend)) << "the capture ended long ago; its networks aged out";
        // The local clock ends with this pass of the loop, so the global pointer must be moved off
        // it first.
        SetPlatformClock(&m_clock);
    }
}

TEST_F(CPcapBackendTest, RefusesFilesThatHoldNo80211Capture)
{
    // The same frames as elsewhere, with only the file's link type changed to Ethernet, so nothing
    // else can cause the refusal.
    WritePcap(PathOf("ethernet.pcap"), ThreeBeacons(), 1);
    std::ofstream(PathOf("notes.txt")) << "just some text, not a capture at all\n";
    std::ofstream(PathOf("empty.pcap")).flush();
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"missing.pcap", "No such file"},    {"notes.txt", "not a pcap or pcapng capture"},
        {"empty.pcap", "the file is empty"}, {"ethernet.pcap", "link type 1 is not 802.11"},
        {".", "not a regular file"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CPcapBackend::Open(PathOf(c.file), &error)) << c.file;
        // The message starts with the full path, then gives the reason, which may stand anywhere
        // after it.
        EXPECT_TRUE(error.starts_with(PathOf(c.file) + ": ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
}

// Global because the listener below is a lambda without captures.
std::vector<std::string> g_traced;

TEST_F(CPcapBackendTest, SkipsDamagedFramesAndKeepsWhatCameBeforeACut)
{
    std::vector<Record> records = ThreeBeacons();
    Bytes damaged = RadiotapFrame(-40, 2437, Network(9));
    // The frame has 59 bytes: 15 of radiotap, 24 of header and 20 of body. Taking off 20 leaves
    // the headers alone. The record's length is written from the shortened frame, so the file is
    // still well formed at this point.
    damaged.resize(damaged.size() - 20);
    records.insert(records.begin() + 1, {kT0 + 1000, damaged});
    WritePcap(PathOf("cut.pcap"), records);
    // Cuts into the last record, network 1's beacon at 8 s, so that the file ends in the middle of
    // a frame.
    std::filesystem::resize_file(PathOf("cut.pcap"), std::filesystem::file_size(PathOf("cut.pcap")) - 10);

    g_traced.clear();
    SetTraceListener([](const std::string& line) { g_traced.push_back(line); });
    std::unique_ptr<CPcapBackend> backend = Open(PathOf("cut.pcap"));
    ASSERT_TRUE(backend);
    // Goes far past the last frame, so the whole capture is played and its networks have aged out.
    m_clock.Advance(60000);
    EXPECT_EQ(Ints{}, Heard(*backend));
    SetTraceListener(nullptr);
    ASSERT_FALSE(g_traced.empty());
    // The two beacons counted are network 1 at 0 s and network 2 at 5 s. Neither the damaged frame
    // nor the cut one is among them.
    EXPECT_NE(std::string::npos,
              g_traced.back().find("5 frames, 2 skipped, 2 beacons and probe responses; cut: truncated"))
        << g_traced.back();
}

TEST_F(CPcapBackendTest, IsOneAdapterNamedAfterTheFile)
{
    WritePcap(PathOf("cafe,corner.pcap"), ThreeBeacons());
    std::unique_ptr<CPcapBackend> backend = Open(PathOf("cafe,corner.pcap"));
    ASSERT_TRUE(backend);
    std::vector<WString> names;
    LONG error = 0;
    ASSERT_TRUE(backend->ListAdapters(&names, &error));
    EXPECT_EQ(std::vector<WString>{u"cafe_corner.pcap"}, names) << "a comma would split the adapter list";
    DWORD medium = 0;
    EXPECT_TRUE(backend->QueryPhysicalMedium(u"cafe_corner.pcap", &medium, &error));
    EXPECT_EQ(1u, medium);
    std::vector<WlanBss> list;
    // The backend answers only for its own adapter, and a query for another name fails.
    EXPECT_FALSE(backend->QueryBssidList(u"wlan0", &list, &error));
    std::array<BYTE, 6> mac{};
    // Starts as true, so the false checked below has to come from the backend. The query itself
    // succeeds: a replayed file is an adapter that is not connected.
    bool associated = true;
    EXPECT_TRUE(backend->QueryAssociatedBssid(u"cafe_corner.pcap", &mac, &associated, &error));
    EXPECT_FALSE(associated);
}
