/*
 * Runs the adapter class against scripted drivers and checks its results, the out parameters it
 * leaves alone, and its trace. Scenario text goes through the parser into a simulated backend,
 * which is installed before the adapter is built because the constructor already opens the driver.
 * Tests then move the virtual clock, which decides what is in range and which requests fail, and
 * call the adapter again. Trace lines arrive through a listener in one shared vector, so a test
 * clears it before the steps it checks.
 */
#include "wifi/CWifiLurvane.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Trace.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/NdisLayout.h"
#include "platform/wlan/WlanBackends.h"
#include "platform/wlan/capture/CListeningBackend.h"
#include "res/scenario/ScenarioResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Outlives the single test, because CollectTrace is a plain function with no fixture to write to.
// Lines of an earlier test stay here until the next clear.
std::vector<std::string> tracedLines;

void CollectTrace(const std::string& line)
{
    tracedLines.push_back(line);
}

// Each test runs its own adapter object over a scenario on a virtual clock; the global's backend is
// not involved.
class CWifiLurvaneTest : public ::testing::Test {
protected:
    CWifiLurvaneTest() : m_clock(SYSTEMTIME{2024, 5, 0, 10, 12, 0, 0, 0}) { SetPlatformClock(&m_clock); }
    ~CWifiLurvaneTest() override
    {
        // The adapter goes first, while the backend, listener and clock are still installed. The
        // clock pointer is reset here because m_clock is destroyed right after this body and its
        // address would dangle.
        m_adapter.reset();
        SetWlanBackend(nullptr);
        SetTraceListener(nullptr);
        SetPlatformClock(nullptr);
    }

    // Builds a new adapter over the scenario and returns a reference that holds until the next
    // Run. The assignment to m_adapter constructs the new object before it destroys the old one,
    // so for a moment both exist, with the new backend already installed.
    CWifiLurvane& Run(const std::string& scenarioText)
    {
        CScenario scenario;
        std::string error;
        EXPECT_TRUE(CScenarioParser::Parse(scenarioText, "test.scn", &scenario, &error)) << error;
        SetWlanBackend(std::make_shared<CSimBackend>(std::move(scenario)));
        m_adapter = std::make_unique<CWifiLurvane>();
        return *m_adapter;
    }

    // Slots count entries, while GetBSSIDs takes the room in bytes. The 999 is there to be
    // overwritten: an adapter that reported success without setting the count would return a list
    // of that length.
    std::vector<ScanEntry> Scan(const WCHAR* adapter, DWORD slots = 128)
    {
        std::vector<ScanEntry> entries(slots);
        DWORD count = 999;
        EXPECT_TRUE(m_adapter->GetBSSIDs(adapter, entries.data(), slots * sizeof(ScanEntry), &count));
        entries.resize(count);
        return entries;
    }

    CVirtualClock m_clock;
    std::unique_ptr<CWifiLurvane> m_adapter;
};

WString AdapterList(CWifiLurvane& adapter, DWORD capacity, DWORD* size, bool* ok)
{
    // The capacity is in bytes, two to a WCHAR, and the buffer has one WCHAR to spare. Filling it
    // with '#' means the zero that ends the returned string was written by GetAdapters. On return
    // size holds what GetAdapters reported.
    std::vector<WCHAR> buffer(capacity / 2 + 1, u'#');
    *size = capacity;
    *ok = adapter.GetAdapters(buffer.data(), size);
    return WString(buffer.data());
}

// The result and the address are ignored, since the callers of this helper compare trace lines
// alone.
void QueryAccessPoint(CWifiLurvane& adapter)
{
    BYTE mac[6];
    adapter.GetPreferredMACAddress(u"wlan0", mac);
}

void QueryList(CWifiLurvane& adapter)
{
    ScanEntry entries[4];
    DWORD count = 0;
    adapter.GetBSSIDs(u"wlan0", entries, sizeof entries, &count);
}

} // namespace

TEST_F(CWifiLurvaneTest, AdapterListKeepsWirelessAdaptersInDriverOrder)
{
    struct Case {
        const char* what;
        const char* scenario;
        WString expected;
    };
    // Names are judged before the medium is asked. An excluded name drops out although its adapter
    // is wireless, and tiacxwln1 is kept although it is wired and no driver answers. In that same
    // case w is lost, because its medium cannot be queried without the driver.
    const Case cases[] = {
        {"two wireless", "adapter A wireless\nadapter eth0 wired\nadapter B wireless\n", u"A,B"},
        {"excluded names in any case",
         "adapter AsyncMac1 wireless\nadapter xsc1_irda1 wireless\nadapter L2TP1 wireless\nadapter w wireless\n", u"w"},
        {"medium query failing counts as not wireless", "adapter bad medium-fails\nadapter w wireless\n", u"w"},
        {"TIACXWLN1 without a driver", "driver missing\nadapter tiacxwln1 wired\nadapter w wireless\n", u"tiacxwln1"},
        {"no adapters", "", u""},
    };
    for (const Case& c : cases) {
        CWifiLurvane& adapter = Run(c.scenario);
        DWORD size = 0;
        bool ok = false;
        WString list = AdapterList(adapter, 512, &size, &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(c.expected, list) << c.what;
        // The size is in bytes without the terminator: "A,B" reports 6.
        EXPECT_EQ(c.expected.size() * 2, size) << c.what;
    }
}

TEST_F(CWifiLurvaneTest, AdapterListCutToTheBufferIsTerminatedAndReportsItsWholeSize)
{
    CWifiLurvane& adapter = Run("adapter wlan0 wireless\nadapter wlan1 wireless\n");
    DWORD size = 0;
    bool ok = false;
    WString list = AdapterList(adapter, 8, &size, &ok);
    EXPECT_TRUE(ok);
    // Eight bytes hold four WCHARs, three for the name and one for the terminator. The call still
    // succeeds, so only the size tells a cut list from a whole one: 11 characters make 22 bytes.
    EXPECT_EQ(u"wla", list);
    EXPECT_EQ(22u, size) << "wlan0,wlan1 in bytes, so the caller sees the cut";
}

TEST_F(CWifiLurvaneTest, AdapterListFailures)
{
    DWORD size = 1;
    WCHAR buffer[4] = {};
    // The list is missing as well, so the size of 0 below shows that the capacity is checked
    // before the list is opened; the later failures leave the size alone.
    CWifiLurvane& adapter = Run("adapter-list missing\n");
    EXPECT_FALSE(adapter.GetAdapters(buffer, &size));
    EXPECT_EQ(0u, size) << "a capacity below 2 is refused first";
    size = 8;
    EXPECT_FALSE(adapter.GetAdapters(buffer, &size));
    EXPECT_EQ(8u, size) << "size untouched when NDS0: cannot be opened";
    // This Run destroys the object behind the earlier reference, so only the new one may be used
    // from here on.
    CWifiLurvane& unreadable = Run("adapter-list unreadable\n");
    EXPECT_FALSE(unreadable.GetAdapters(buffer, &size));
    EXPECT_EQ(8u, size);
}

TEST_F(CWifiLurvaneTest, AssociatedAccessPointOverTime)
{
    CWifiLurvane& adapter = Run("adapter wlan0 wireless\n"
                                "associate wlan0 00:1c:f0:a1:00:01 time=0-60s\n"
                                "fail bssid time=100s-110s\n");
    BYTE mac[6] = {};
    EXPECT_TRUE(adapter.GetPreferredMACAddress(u"wlan0", mac));
    EXPECT_EQ(0x01, mac[5]);

    m_clock.Advance(61000);
    // A true result does not promise an address. At 61 s the association is over, the call
    // succeeds and the buffer keeps its nines, so a caller has to preset the buffer to notice.
    BYTE untouched[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_TRUE(adapter.GetPreferredMACAddress(u"wlan0", untouched)) << "not associated: no data";
    EXPECT_EQ(9, untouched[0]);

    // Now at 101 s, inside the window in which the query fails.
    m_clock.Advance(40000);
    EXPECT_FALSE(adapter.GetPreferredMACAddress(u"wlan0", untouched));
    EXPECT_FALSE(adapter.GetPreferredMACAddress(u"nosuch", untouched));
    EXPECT_EQ(9, untouched[0]);
}

TEST_F(CWifiLurvaneTest, ScanRequestsAndFailures)
{
    CWifiLurvane& adapter = Run("adapter wlan0 wireless\nfail scan time=10s-20s\n");
    EXPECT_TRUE(adapter.RefreshBSSIDs(u"wlan0"));
    EXPECT_FALSE(adapter.RefreshBSSIDs(u""));
    m_clock.Advance(15000);
    EXPECT_FALSE(adapter.RefreshBSSIDs(u"wlan0"));

    CWifiLurvane& noDriver = Run("driver missing\nadapter wlan0 wireless\n");
    ScanEntry entries[4];
    DWORD count = 7;
    EXPECT_FALSE(noDriver.RefreshBSSIDs(u"wlan0"));
    EXPECT_FALSE(noDriver.GetBSSIDs(u"wlan0", entries, sizeof entries, &count));
    EXPECT_EQ(7u, count) << "count left as the caller set it";
    BYTE mac[6] = {};
    EXPECT_FALSE(noDriver.GetPreferredMACAddress(u"wlan0", mac));
}

TEST_F(CWifiLurvaneTest, NetworksComeAndGoWithTime)
{
    // At 0 s only the hidden network is listed, as the first signal point of "Near" lies at 10 s.
    // At 15 s both are there, at 20 s "Near" is alone at its peak, and at 31 s, past its last
    // point, the list is empty. The clock ends at 40.5 s, inside the list failure.
    CWifiLurvane& adapter = Run("adapter wlan0 wireless\n"
                                "network 00:00:00:00:00:01 ssid=\"Near\" channel=6 privacy=on ie=rsn "
                                "signal=10s:-95,20s:-45,30s:-95\n"
                                "network 00:00:00:00:00:02 ssid=hidden channel=1 rssi-layout=16 signal=-70 "
                                "time=0-15s\n"
                                "fail list time=40s-41s\n");
    std::vector<ScanEntry> first = Scan(u"wlan0");
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(u"NoName-000000000002", WStrFromBuffer(first[0].ssid, SCAN_SSID_CHARS));
    EXPECT_EQ(-70, first[0].rssi);

    m_clock.Advance(15000);
    std::vector<ScanEntry> rising = Scan(u"wlan0");
    ASSERT_EQ(2u, rising.size());
    // Halfway between -95 at 10 s and -45 at 20 s. The hidden network has -70 too, so it is the
    // WPA2 check that shows this entry to be "Near".
    EXPECT_EQ(-70, rising[0].rssi);
    EXPECT_EQ(SECURITY_WPA2, rising[0].security);

    m_clock.Advance(5000);
    std::vector<ScanEntry> peak = Scan(u"wlan0");
    ASSERT_EQ(1u, peak.size());
    EXPECT_EQ(-45, peak[0].rssi);
    EXPECT_EQ(6u, peak[0].channel);

    m_clock.Advance(11000);
    EXPECT_TRUE(Scan(u"wlan0").empty());
    EXPECT_TRUE(adapter.RefreshBSSIDs(u"wlan0")) << "a scan request moves nothing";

    m_clock.Advance(9500);
    ScanEntry entries[2];
    DWORD count = 5;
    EXPECT_FALSE(adapter.GetBSSIDs(u"wlan0", entries, sizeof entries, &count));
    EXPECT_EQ(5u, count);
}

TEST_F(CWifiLurvaneTest, GetBSSIDsFillsNoMoreThanTheCapacity)
{
    std::string scenario = "adapter wlan0 wireless\n";
    for (int i = 0; i < 5; ++i)
        scenario += "network 00:00:00:00:00:0" + std::to_string(i) + " ssid=\"n\" channel=1 signal=-60\n";
    CWifiLurvane& adapter = Run(scenario);
    EXPECT_EQ(3u, Scan(u"wlan0", 3).size());
    EXPECT_EQ(5u, Scan(u"wlan0").size());
    DWORD count = 4;
    // A null array is refused with the count set to 0, unlike a failing driver query, which leaves
    // the count as it was.
    EXPECT_FALSE(adapter.GetBSSIDs(u"wlan0", nullptr, 1000, &count));
    EXPECT_EQ(0u, count);
}

// A crowded place: the list is longer than the first query's buffer, so the adapter asks again with the
// size the driver names, reads every network, and keeps both its buffer and the caller's entries, so
// the next scan of the same place asks once and allocates no entries.
TEST_F(CWifiLurvaneTest, GetBSSIDsReadsTheWholeListOfACrowdedPlaceAndKeepsItsRoom)
{
    std::string scenario = "adapter wlan0 wireless\n";
    // One element of 242 bytes: dd, the length f0, which is 240, and 240 bytes of aa. Over 300
    // networks that is 72600 bytes of padding alone. The rsn element follows it, so reading WPA2
    // shows that the scan got past the padding.
    const std::string padding = "hex:dd" + std::string("f0") + std::string(2 * 240, 'a');
    for (int i = 0; i < 300; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "network 00:00:00:00:%02x:%02x ssid=\"n%d\" channel=1 ie=", i >> 8, i & 0xFF,
                      i);
        scenario += line + padding + ",rsn signal=-60\n";
    }
    CWifiLurvane& adapter = Run(scenario);
    SetTraceListener(CollectTrace);
    std::vector<ScanEntry> entries;
    // The same vector serves both rounds, so the second finds the room the first one made.
    // Clearing the trace at the top lets each round count its own repeated queries.
    for (int scan = 0; scan < 2; ++scan) {
        tracedLines.clear();
        const ScanEntry* before = entries.data();
        DWORD count = 0;
        ASSERT_TRUE(adapter.GetBSSIDs(u"wlan0", &entries, &count));
        EXPECT_EQ(300u, count);
        EXPECT_EQ(SECURITY_WPA2, entries[299].security);
        const auto asked = std::count_if(tracedLines.begin(), tracedLines.end(), [](const std::string& line) {
            return line.find("asking again") != std::string::npos;
        });
        EXPECT_EQ(scan == 0 ? 1 : 0, asked) << scan;
        if (scan == 1) {
            EXPECT_EQ(before, entries.data()) << "the entries kept their room";
        }
    }
}

// A driver that holds more networks than any list the adapter reads: the first kMaxListEntries are read,
// and the trace counts the rest.
TEST_F(CWifiLurvaneTest, GetBSSIDsReadsAtMostItsBoundAndTracesWhatItLeftOut)
{
    class CCrowdBackend : public CListeningBackend {
    public:
        CCrowdBackend() : CListeningBackend(u"wlan0") {}
        bool QueryBssidList(const WString&, std::vector<WlanBss>* list, LONG*) override
        {
            list->resize(kMaxListEntries + 116);
            for (size_t i = 0; i < list->size(); ++i) {
                WlanBss& bss = (*list)[i];
                // Spreads the index over the last three bytes to give each network its own
                // address: the last, 16499, is 0x4073 and ends in 00 40 73.
                bss.mac = {0x02, 0, 0, static_cast<BYTE>(i >> 16), static_cast<BYTE>(i >> 8), static_cast<BYTE>(i)};
                bss.ies.assign(kIeFixedBytes, 0);
            }
            return true;
        }
    };
    SetWlanBackend(std::make_shared<CCrowdBackend>());
    // Declared after SetWlanBackend, because its constructor opens the driver on the backend
    // installed at that moment.
    CWifiLurvane adapter;
    SetTraceListener(CollectTrace);
    tracedLines.clear();
    std::vector<ScanEntry> entries;
    DWORD count = 0;
    ASSERT_TRUE(adapter.GetBSSIDs(u"wlan0", &entries, &count));
    EXPECT_EQ(kMaxListEntries, count);
    EXPECT_NE(tracedLines.end(), std::find(tracedLines.begin(), tracedLines.end(),
                                           "CWifiLurvane::GetBSSIDs: 116 entries left out beyond 16384."));
}

// Each operation's trace lines, in order, from a fresh adapter object over the case's scenario; the
// lines of the open in the constructor are left out unless the case is about the open.
TEST_F(CWifiLurvaneTest, EveryOperationTracesItsSteps)
{
    struct Case {
        const char* what;
        const char* scenario;
        // A plain function pointer, so the lambdas in the table cannot capture anything; what a
        // case needs has to be in its scenario.
        void (*operation)(CWifiLurvane& adapter);
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"open failing",
         "driver missing\n",
         [](CWifiLurvane&) {},
         {"CWifiLurvane::OpenDriver: failed to open NDISUIO driver. Err: 2"}},
        {"open twice",
         "",
         [](CWifiLurvane& a) { a.OpenDriver(); },
         {"CWifiLurvane::OpenDriver: opened NDISUIO driver ok.", "CWifiLurvane::OpenDriver: driver already opened!"}},
        {"close, then close again",
         "",
         [](CWifiLurvane& a) {
             // The second call finds the driver closed and traces nothing, hence one expected line
             // for two calls.
             a.CloseDriver();
             a.CloseDriver();
         },
         {"CWifiLurvane::CloseDriver: closing driver."}},
        {"adapter list",
         "adapter Tiacxwln1 wired\nadapter ASYNCMAC1 wireless\nadapter bad medium-fails\n"
         "adapter wlan0 wireless\nadapter eth0 wired\n",
         [](CWifiLurvane& a) {
             // The five adapters take different paths: Tiacxwln1 is accepted by name inside
             // IsWireless, ASYNCMAC1 is dropped before IsWireless is called, bad fails its query,
             // wlan0 passes and eth0 is found to be wired.
             WCHAR buffer[64];
             DWORD size = sizeof buffer;
             a.GetAdapters(buffer, &size);
         },
         {"CWifiLurvane::GetAdapters starting...", "CWifiLurvane::GetAdapters: found adapter Tiacxwln1...",
          "CWifiLurvane::IsWireless starting...", "adapter Tiacxwln1 is hardcoded to be wireless",
          "CWifiLurvane::GetAdapters: adapter ok: Tiacxwln1...",
          "CWifiLurvane::GetAdapters: found adapter ASYNCMAC1...", "CWifiLurvane::GetAdapters: found adapter bad...",
          "CWifiLurvane::IsWireless starting...",
          "CWifiLurvane::IsWireless: cannot query adapter bad phys medium. Err: 50",
          "CWifiLurvane::GetAdapters: found adapter wlan0...", "CWifiLurvane::IsWireless starting...",
          "CWifiLurvane::IsWireless: adapter wlan0 is wireless.", "CWifiLurvane::GetAdapters: adapter ok: wlan0...",
          "CWifiLurvane::GetAdapters: found adapter eth0...", "CWifiLurvane::IsWireless starting...",
          "CWifiLurvane::IsWireless: adapter eth0 is not wireless.", "CWifiLurvane::GetAdapters finished."}},
        {"adapter list with too small a buffer",
         "adapter wlan0 wireless\n",
         [](CWifiLurvane& a) {
             WCHAR buffer[1];
             // One byte is below the two a terminator needs, so the call is refused before it
             // traces even its starting line.
             DWORD size = sizeof buffer - 1;
             a.GetAdapters(buffer, &size);
         },
         {}},
        {"associated access point",
         "adapter wlan0 wireless\nassociate wlan0 00:1c:f0:a1:00:01\n",
         QueryAccessPoint,
         {"CWifiLurvane::GetPreferredMACAddress starting...", "CWifiLurvane::GetPreferredMACAddress succeeded."}},
        {"no associated access point",
         "adapter wlan0 wireless\n",
         QueryAccessPoint,
         {"CWifiLurvane::GetPreferredMACAddress starting...",
          "DeviceIoControl returned zero bytes of data in CWifiLurvane::GetPreferredMACAddress",
          "CWifiLurvane::GetPreferredMACAddress succeeded."}},
        {"access point query failing",
         "adapter wlan0 wireless\nfail bssid\n",
         QueryAccessPoint,
         {"CWifiLurvane::GetPreferredMACAddress starting...",
          "CWifiLurvane::GetPreferredMACAddress finished: DeviceIoControl returned zero value. Err: 31"}},
        {"scan request",
         "adapter wlan0 wireless\n",
         [](CWifiLurvane& a) { a.RefreshBSSIDs(u"wlan0"); },
         {"CWifiLurvane::RefreshBSSIDs: succeeded."}},
        {"scan request on a wired adapter",
         "adapter eth0 wired\n",
         [](CWifiLurvane& a) { a.RefreshBSSIDs(u"eth0"); },
         {"CWifiLurvane::RefreshBSSIDs: failed. Err: 50"}},
        {"list of two",
         "adapter wlan0 wireless\nnetwork 00:00:00:00:00:01 ssid=\"a\" channel=1 signal=-60\n"
         "network 00:00:00:00:00:02 ssid=\"b\" channel=1 signal=-60\n",
         QueryList,
         {"CWifiLurvane::GetBSSIDs: received 2 entries.", "CWifiLurvane::GetBSSIDs: processed one entry.",
          "CWifiLurvane::GetBSSIDs: processed one entry.", "CWifiLurvane::GetBSSIDs: returning."}},
        {"list without an array",
         "adapter wlan0 wireless\n",
         [](CWifiLurvane& a) {
             DWORD count = 0;
             a.GetBSSIDs(u"wlan0", nullptr, 0, &count);
         },
         {"CWifiLurvane::GetBSSIDs: null pointer."}},
        {"list query failing",
         "adapter wlan0 wireless\nfail list\n",
         QueryList,
         {"CWifiLurvane::GetBSSIDs: failed to get list. Err: 31"}},
    };
    SetTraceListener(CollectTrace);
    for (const Case& c : cases) {
        // Needed in front of Run for the open cases, whose lines come from the constructor. Run
        // also destroys the previous case's adapter, and whatever that traces lands here too. The
        // open cases stand first in the table, where there is no earlier adapter or one whose
        // driver never opened.
        tracedLines.clear();
        CWifiLurvane& adapter = Run(c.scenario);
        // The description doubles as a switch: a case must begin with "open" to keep the
        // constructor's lines, so rewording one can change what is compared.
        bool aboutTheOpen = std::string(c.what).starts_with("open");
        if (!aboutTheOpen)
            tracedLines.clear();
        c.operation(adapter);
        EXPECT_EQ(tracedLines, c.lines) << c.what;
    }
}

TEST_F(CWifiLurvaneTest, DemoScenarioPlaysTheDrive)
{
    RegisterScenarioResources();
    PlatformOptions options;
    options.demo = true;
    std::string error;
    std::shared_ptr<IWlanBackend> demo = CreateWlanBackend(options, &error);
    ASSERT_TRUE(demo) << error;
    SetWlanBackend(demo);
    CWifiLurvane adapter;
    WCHAR buffer[64];
    DWORD size = sizeof buffer;
    ASSERT_TRUE(adapter.GetAdapters(buffer, &size));
    EXPECT_EQ(u"wlan0", WString(buffer));
    BYTE mac[6] = {};
    EXPECT_TRUE(adapter.GetPreferredMACAddress(u"wlan0", mac));
    // The return value is true without an association as well, so a byte that is no longer zero is
    // the sign that an address was written.
    EXPECT_NE(0, mac[5]);

    size_t most = 0;
    // Takes 61 scans, from 0 to 600 s. The signal bounds are checked at each of them, while the
    // count of three networks has to be reached just once.
    for (int second = 0; second <= 600; second += 10) {
        std::vector<ScanEntry> entries(128);
        DWORD count = 0;
        ASSERT_TRUE(adapter.GetBSSIDs(u"wlan0", entries.data(), 128 * sizeof(ScanEntry), &count));
        for (DWORD i = 0; i < count; ++i) {
            EXPECT_GE(entries[i].rssi, -95);
            EXPECT_LE(entries[i].rssi, -45);
        }
        most = std::max<size_t>(most, count);
        m_clock.Advance(10000);
    }
    EXPECT_GE(most, 3u);
}
