// The monitor-mode backend without a radio: its nl80211 requests go to a stand-in for the kernel, its
// capture is a file read through libpcap as a live capture is, and its clocks are the test's. The
// interface is the loopback one, which every machine has; the stand-in decides what nl80211 says of it.
#include "platform/wlan/capture/CMonitorBackend.h"

#include "CaptureFixture.h"
#include "platform/sys/Trace.h"
#include "tests/CTestFolder.h"
#include "tests/platform/wlan/FakeNl80211.h"

#include <gtest/gtest.h>

#include <pcap/pcap.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <unistd.h>

using namespace capture_fixture;
using namespace fake_nl80211;

namespace {

// Capture time of the first frame in microseconds, and where the wall clock starts. The other
// times are offsets from it.
constexpr uint64_t kT0 = 1715342400ull * 1000000;

// Guards g_traced, which the backend's listening thread adds to while the test waits on it or
// reads it.
std::mutex g_traceMutex;
std::condition_variable g_traceChanged;
std::vector<std::string> g_traced;

void Collect(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_traced.push_back(line);
    g_traceChanged.notify_all();
}

class CMonitorBackendTest : public ::testing::Test {
protected:
    // The refusal test also calls this by hand before each case. That is why it sets members that
    // already have initial values and registers every handler again: a case may have changed
    // either.
    void SetUp() override
    {
        g_traced.clear();
        SetTraceListener(Collect);
        m_interfaceType = NL80211_IFTYPE_MONITOR;
        // The second value marks a channel as disabled. Over both bands, 2412, 2437 and 5180 are
        // left to hop over.
        m_band24 = {{2412}, {2437}, {2467, true}, {2484, true}};
        m_band5 = {{5180}, {5260, true}};
        m_tunes = 0;
        m_firstTuneStatus = 0;
        m_hopStatus = 0;
        m_kernel.On(NL80211_CMD_GET_INTERFACE,
                    [this](const Request& request, const CNl80211Socket::ReplyHandler& reply) {
                        Reply message(NL80211_CMD_NEW_INTERFACE, [&](nl_msg* m) {
                            InterfaceReply(m, request.u32.at(NL80211_ATTR_IFINDEX), m_interfaceType, 0);
                        });
                        reply(message.get());
                        return 0;
                    });
        m_kernel.On(NL80211_CMD_GET_WIPHY, [this](const Request&, const CNl80211Socket::ReplyHandler& reply) {
            Reply band24(NL80211_CMD_NEW_WIPHY, [&](nl_msg* m) { WiphyBandReply(m, 0, NL80211_BAND_2GHZ, m_band24); });
            // Another radio's message comes between the two bands of radio 0. The backend has to
            // pass over it and still take the 5 GHz band after it; 5500 must not turn up among the
            // tuned channels.
            Reply otherRadio(NL80211_CMD_NEW_WIPHY,
                             [&](nl_msg* m) { WiphyBandReply(m, 1, NL80211_BAND_5GHZ, {{5500}}); });
            Reply band5(NL80211_CMD_NEW_WIPHY, [&](nl_msg* m) { WiphyBandReply(m, 0, NL80211_BAND_5GHZ, m_band5); });
            reply(band24.get());
            reply(otherRadio.get());
            reply(band5.get());
            return 0;
        });
        m_kernel.On(NL80211_CMD_SET_WIPHY, [this](const Request&, const CNl80211Socket::ReplyHandler&) {
            // The first tune and the later hops get separate answers, so a test can let Open
            // succeed and have the hops fail, or refuse Open itself.
            return m_tunes++ == 0 ? m_firstTuneStatus : m_hopStatus;
        });
    }
    void TearDown() override { SetTraceListener(nullptr); }

    // Stands in for the kernel, the capture and both clocks. The functions hold a pointer to the
    // fixture, so a backend made with them must not outlive it; the tests keep theirs in a local
    // variable.
    CMonitorBackend::StandIns StandIns(int linkType = DLT_IEEE802_11_RADIO)
    {
        CMonitorBackend::StandIns standIns;
        standIns.nl80211 = m_kernel.Kernel();
        standIns.openCapture = [this, linkType](std::string* error) -> pcap* {
            // A dead handle has a link type but no packets, which is enough for a check of the
            // link type.
            if (linkType != DLT_IEEE802_11_RADIO)
                return pcap_open_dead(linkType, 4096);
            char reason[PCAP_ERRBUF_SIZE] = "";
            pcap_t* capture = pcap_open_offline(m_capture.c_str(), reason);
            if (!capture)
                *error = reason;
            return capture;
        };
        standIns.wallClockUs = [this] { return m_wallUs.load(); };
        standIns.steadyMs = [this] { return m_steadyMs += 100; }; // every look finds the 50 ms hop due
        return standIns;
    }

    // Waits for the listening thread to reach the capture's end.
    bool WaitForTheEnd()
    {
        // The whole trace is searched on each wake-up, and once before waiting, so an end traced
        // before this call is found too. After 20 seconds the result is false instead of a hang.
        std::unique_lock<std::mutex> lock(g_traceMutex);
        return g_traceChanged.wait_for(lock, std::chrono::seconds(20), [] {
            for (const std::string& line : g_traced)
                if (line.find("capture ended") != std::string::npos)
                    return true;
            return false;
        });
    }

    // Sets the wall clock first, as the list's ages are measured against it. Call it after
    // WaitForTheEnd, or some beacons may not have been read yet.
    std::vector<int> Heard(CMonitorBackend& backend, uint64_t wallUs)
    {
        m_wallUs = wallUs;
        std::vector<WlanBss> list;
        LONG error = 0;
        EXPECT_TRUE(backend.QueryBssidList(u"lo", &list, &error));
        std::vector<int> lasts;
        for (const WlanBss& bss : list)
            lasts.push_back(bss.mac[5]);
        return lasts;
    }

    // The frequencies in the order they were asked for, the first tune included, whether or not
    // the kernel agreed.
    std::vector<uint32_t> TunedMhz()
    {
        std::vector<uint32_t> mhz;
        for (const Request& request : m_kernel.Requests())
            if (request.command == NL80211_CMD_SET_WIPHY)
                mhz.push_back(request.u32.at(NL80211_ATTR_WIPHY_FREQ));
        return mhz;
    }

public:
    // What the stand-in kernel says; SetUp sets every one.
    FakeNl80211 m_kernel;
    uint32_t m_interfaceType = NL80211_IFTYPE_MONITOR;
    std::vector<Channel> m_band24 = {{2412}, {2437}, {2467, true}, {2484, true}};
    std::vector<Channel> m_band5 = {{5180}, {5260, true}};
    // Atomic, like the two clocks below, as the listening thread and the test's thread can both
    // touch it.
    std::atomic<int> m_tunes{0};
    int m_firstTuneStatus = 0;
    int m_hopStatus = 0;
    std::atomic<uint64_t> m_wallUs{kT0};
    std::atomic<uint64_t> m_steadyMs{0};
    CTestFolder m_folder{"monitor"};
    // Must stay below m_folder: members are initialised in the order of their declaration, and
    // this one uses the folder's path.
    const std::string m_capture = (m_folder.Path() / "monitor.pcap").string();
};

Bytes BeaconOf(BYTE last)
{
    Beacon beacon;
    beacon.last = last;
    return RadiotapFrame(-50, 2437, beacon);
}

} // namespace

// The radio's enabled channels of its own bands are visited in turn; every beacon heard is kept 10 s.
TEST_F(CMonitorBackendTest, HearsEveryBeaconAndHopsOverTheEnabledChannels)
{
    WritePcap(
        m_capture,
        {{kT0, BeaconOf(1)}, {kT0 + 1000000, BeaconOf(2)}, {kT0 + 2000000, BeaconOf(3)}, {kT0 + 3000000, BeaconOf(1)}});
    std::string error;
    std::unique_ptr<CMonitorBackend> backend = CMonitorBackend::Open("lo", 50, &error, StandIns());
    ASSERT_TRUE(backend) << error;
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Heard(*backend, kT0 + 5000000));
    // Network 1 counts from its second beacon at 3 s and is 8.5 s old, network 3 is 9.5 s old.
    EXPECT_EQ((std::vector<int>{1, 3}), Heard(*backend, kT0 + 11500000)) << "network 2 was last heard 10.5 s ago";
    // The first tune and four hops, with the round starting again after 5180. The disabled 2467,
    // 2484 and 5260 are left out.
    EXPECT_EQ((std::vector<uint32_t>{2412, 2437, 5180, 2412, 2437}), TunedMhz());

    const std::vector<Request> requests = m_kernel.Requests();
    ASSERT_GE(requests.size(), 3u);
    // The interface is asked about first, then the channels of its radio, as a dump limited to
    // radio 0.
    EXPECT_EQ(NL80211_CMD_GET_INTERFACE, requests[0].command);
    EXPECT_EQ(NL80211_CMD_GET_WIPHY, requests[1].command);
    EXPECT_TRUE(requests[1].flags & NLM_F_DUMP);
    EXPECT_EQ(0u, requests[1].u32.at(NL80211_ATTR_WIPHY));
}

// Another interface of the same radio may hold it on one channel: the hop fails, the trace says so
// once, and listening goes on there.
TEST_F(CMonitorBackendTest, AHopTheRadioRefusesIsTracedOnceAndListeningGoesOn)
{
    // Only the hops fail. The first tune still gets 0, so Open succeeds and there is a channel to
    // stay on.
    m_hopStatus = -EBUSY;
    WritePcap(m_capture, {{kT0, BeaconOf(1)}, {kT0 + 1000, BeaconOf(2)}, {kT0 + 2000, BeaconOf(3)}});
    std::string error;
    std::unique_ptr<CMonitorBackend> backend = CMonitorBackend::Open("lo", 50, &error, StandIns());
    ASSERT_TRUE(backend) << error;
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Heard(*backend, kT0 + 1000000));
    // Declared after the backend, so it is released before the backend is destroyed and a line
    // traced at that point would not block.
    std::lock_guard<std::mutex> lock(g_traceMutex);
    int refusals = 0;
    for (const std::string& line : g_traced)
        refusals += line.find("cannot change to") != std::string::npos;
    EXPECT_EQ(1, refusals);
    // 2437 is the second enabled channel and so the target of the first hop. The later hops are
    // refused as well but add no line.
    EXPECT_NE(std::string::npos,
              g_traced.front().find("monitor: lo: cannot change to 2437 MHz: Device or resource busy"))
        << g_traced.front();
}

TEST_F(CMonitorBackendTest, RefusesWhatItCannotListenOnWithTheReason)
{
    // A good capture, so that each refusal comes from what its case arranges.
    WritePcap(m_capture, {{kT0, BeaconOf(1)}});
    struct Case {
        const char* name;
        std::function<void(CMonitorBackendTest*)> arrange;
        int linkType;
        const char* message;
    };
    const Case cases[] = {
        {"nl80211 does not know it",
         [](CMonitorBackendTest* t) {
             // Takes the place of the handler from SetUp until the next case registers that one
             // again.
             t->m_kernel.On(NL80211_CMD_GET_INTERFACE,
                            [](const Request&, const CNl80211Socket::ReplyHandler&) { return -ENODEV; });
         },
         DLT_IEEE802_11_RADIO, "lo: not a wireless interface (nl80211 does not know it)"},
        {"a station interface", [](CMonitorBackendTest* t) { t->m_interfaceType = NL80211_IFTYPE_STATION; },
         DLT_IEEE802_11_RADIO, "lo: not in monitor mode; make a monitor interface with 'iw dev lo"},
        {"every channel disabled",
         [](CMonitorBackendTest* t) {
             // The 5 GHz list has to be emptied as well, or its enabled 5180 would be enough to
             // open with.
             t->m_band24 = {{2412, true}};
             t->m_band5 = {};
         },
         DLT_IEEE802_11_RADIO, "lo: its radio reports no channel it may use"},
        {"no right to tune", [](CMonitorBackendTest* t) { t->m_firstTuneStatus = -EPERM; }, DLT_IEEE802_11_RADIO,
         "lo: changing channels needs CAP_NET_ADMIN; grant it once with: sudo setcap"},
        {"a capture of Ethernet", [](CMonitorBackendTest*) {}, DLT_EN10MB, "lo: gives link type 1, not 802.11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before arrange, whose changes it would otherwise overwrite.
        SetUp();
        c.arrange(this);
        std::string error;
        EXPECT_FALSE(CMonitorBackend::Open("lo", 50, &error, StandIns(c.linkType)));
        // Only the start is compared, as some of these messages go on with a command for the user
        // to run.
        EXPECT_TRUE(error.starts_with(c.message)) << error;
    }
}
