/*
 * Drives the scan cycle through a timer window and the message loop, with simulated adapters and a
 * virtual clock, so that minutes of timer traffic give exact tick values. Timer messages reach the
 * fixture's OnTimer, which records the id and passes it to the cycle; the cycle's hooks record
 * when it refreshes and blinks. A test usually adjusts the settings or scenario, starts the
 * timers, calls RunUntil and compares the recorded ticks. The clock, settings, network log and
 * trace listener are shared by the whole process, so the fixture sets them up anew for each test.
 */
#include "app/CScanCycle.h"

#include "app/CTimerWindow.h"
#include "netlog/CNetworkLog.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IdleTimer.h"
#include "platform/sys/Trace.h"
#include "platform/win/MessageLoop.h"
#include "settings/CAppSettings.h"
#include "tests/netlog/AllocationProbe.h"
#include "wifi/CWifiLurvane.h"

#include "tests/app/SimulatedAdapters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_refreshRequests = 0;
int g_idleResets = 0;

void CountIdleResets()
{
    ++g_idleResets;
}

// Requests are counted from the trace: a line that begins with this function's name stands for
// one.
void CountRefreshRequests(const std::string& line)
{
    if (line.starts_with("CWifiLurvane::RefreshBSSIDs"))
        ++g_refreshRequests;
}

// The scan cycle on a hidden window over a simulated driver, on a virtual clock that starts at tick 0.
class CScanCycleTest : public ::testing::Test {
protected:
    // The start time reads year, month, weekday, day: Sunday 1 March 2009, 14:05:09. The window's
    // callback uses m_cycle, which is built after the window, so no timer may be dispatched before
    // the constructor's body.
    CScanCycleTest()
        : m_clock(SYSTEMTIME{2009, 3, 0, 1, 14, 5, 9, 0}), m_window([this](UINT_PTR id) { OnTimer(id); }),
          m_cycle(m_window.Handle())
    {
        SetPlatformClock(&m_clock);
        UseScenario("adapter wlan0 wireless\n");
        // Speed 2 means a scan every 750 ms and a blink every 375 ms, the numbers that tests
        // without a speed of their own expect.
        theSettings.SetInt(ScanSpeed, 2);
        theSettings.SetString(Adapter, u"wlan0");
        theNetworkLog.Clear();
        ticksHeld = false;
        g_refreshRequests = 0;
        SetTraceListener(CountRefreshRequests);
        m_cycle.SetViewRefreshHook([this] { refreshes.push_back(GetTickCount()); });
        m_cycle.SetBlinkHook([this](const WCHAR* name) {
            blinks.push_back(GetTickCount());
            blinkNames.push_back(name);
        });
    }

    ~CScanCycleTest() override
    {
        m_cycle.StopTimers();
        SetTraceListener(nullptr);
        UseOptionsAdapters();
        theNetworkLog.Clear();
        // The platform holds a pointer to m_clock, so it must let go before that member is
        // destroyed.
        SetPlatformClock(nullptr);
    }

    void OnTimer(UINT_PTR id)
    {
        timerIds.push_back(id);
        m_cycle.OnTimer(id);
    }

    // Dispatches timers until the virtual clock reaches tick `until`.
    void RunUntil(uint32_t until)
    {
        // This extra timer makes sure that a message arrives at `until` even if no timer of the
        // cycle is due then, so the loop's condition gets its turn. `until` must not lie behind
        // the clock, since the unsigned difference would wrap to a huge delay.
        SetTimer(m_window.Handle(), 1, until - GetTickCount(), nullptr);
        RunModalLoop([&] { return GetTickCount() >= until; });
        KillTimer(m_window.Handle(), 1);
    }

    // The differences between neighbours: {375, 750, 1125} gives {375, 375}, and fewer than two
    // times give an empty list.
    static std::vector<uint32_t> Gaps(const std::vector<uint32_t>& times)
    {
        std::vector<uint32_t> gaps;
        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    // The order of these members matters: the cycle is built from the window's handle, and it is
    // destroyed before the window and the clock.
    CVirtualClock m_clock;
    CTimerWindow m_window;
    CScanCycle m_cycle;
    std::vector<uint32_t> refreshes;
    std::vector<uint32_t> blinks;
    std::vector<WString> blinkNames;
    std::vector<UINT_PTR> timerIds;
};

struct PeriodCase {
    int32_t speed;
    uint32_t scan;
};

class ScanPeriods : public CScanCycleTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(ScanPeriods, ScanTicksEveryPeriodAndBlinksEveryHalfPeriod)
{
    const PeriodCase& c = GetParam();
    theSettings.SetInt(ScanSpeed, c.speed);
    m_cycle.StartTimers();
    // One tick past the fourth period, so that the scan due exactly then is included. At speed 2
    // this runs to 3001, with scans up to 3000 and eight blinks 375 ms apart.
    RunUntil(c.scan * 4 + 1);
    EXPECT_EQ(refreshes, (std::vector<uint32_t>{c.scan, 2 * c.scan, 3 * c.scan, 4 * c.scan}));
    ASSERT_EQ(blinks.size(), 8u);
    for (uint32_t gap : Gaps(blinks))
        EXPECT_EQ(gap, c.scan / 2);
}

// The last three speeds lie outside 1..5 and must fall back to 1000 ms.
INSTANTIATE_TEST_SUITE_P(Speeds, ScanPeriods,
                         ::testing::Values(PeriodCase{1, 500}, PeriodCase{2, 750}, PeriodCase{3, 1000},
                                           PeriodCase{4, 2000}, PeriodCase{5, 4000}, PeriodCase{0, 1000},
                                           PeriodCase{6, 1000}, PeriodCase{-1, 1000}),
                         [](const ::testing::TestParamInfo<PeriodCase>& info) {
                             const int32_t speed = info.param.speed;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the minus sign is spelled out: -1 gives
                             // SpeedMinus1Every1000Ms.
                             return "Speed" + std::string(speed < 0 ? "Minus" : "") + std::to_string(std::abs(speed)) +
                                    "Every" + std::to_string(info.param.scan) + "Ms";
                         });

TEST_F(CScanCycleTest, MinuteTimerRearmsItselfEveryMinute)
{
    m_cycle.StartTimers();
    // Just past three minutes, which takes in the ticks at 60000, 120000 and 180000.
    RunUntil(180001);
    EXPECT_EQ(std::count(timerIds.begin(), timerIds.end(), TIMER_MINUTE), 3);
}

TEST_F(CScanCycleTest, ASpeedChangeTakesEffectAtEachTimersNextRearm)
{
    theSettings.SetInt(ScanSpeed, 5);
    // This replaces the fixture's hook, so it has to record the tick itself. The speed changes
    // during the first refresh, at 4000.
    m_cycle.SetViewRefreshHook([this] {
        refreshes.push_back(GetTickCount());
        theSettings.SetInt(ScanSpeed, 1);
    });
    m_cycle.StartTimers();
    RunUntil(9001);
    // The first tick read 4000 ms before the change, so the next comes 4000 ms later; from then on 500.
    EXPECT_EQ(refreshes, (std::vector<uint32_t>{4000, 8000, 8500, 9000}));
    // The blink timer re-armed at 2000 with the old half period, at 4000 (after the change) with 250.
    ASSERT_GE(blinks.size(), 3u);
    EXPECT_EQ(blinks[0], 2000u);
    EXPECT_EQ(blinks[1], 4000u);
    EXPECT_EQ(blinks[2], 4250u);
}

// An empty list is an answer: the network has left range. A failed query is none: the log stays as the
// last answer left it.
TEST_F(CScanCycleTest, AnEmptyListTakesEveryNetworkOutOfRangeAndAFailedQueryChangesNothing)
{
    const struct {
        const char* what;
        const char* afterTheNetwork;
        bool active;
    } cases[] = {
        {"an empty list", "", false},
        {"a failed list query", "fail list time=1001-5000\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseScenario(std::string("adapter wlan0 wireless\n"
                                "network 00:11:22:33:44:55 ssid=\"Cafe\" signal=-60 time=0-1000\n") +
                    c.afterTheNetwork);
        // Both cases share one fixture, and the second starts with the clock at 2300. The log is
        // emptied so that the network gets id 0 again, and the counts start over.
        theNetworkLog.Clear();
        refreshes.clear();
        g_refreshRequests = 0;
        m_cycle.StartTimers();
        // Scans fall 750, 1500 and 2250 ms into the case: the first sees the network, the other
        // two come after its time is over. A failed query still counts as a request and still
        // refreshes the view, hence three of each in both cases.
        RunUntil(GetTickCount() + 2300);
        m_cycle.StopTimers();
        EXPECT_EQ(refreshes.size(), 3u);
        EXPECT_EQ(g_refreshRequests, 3);
        CNetworkRecord record;
        ASSERT_TRUE(theNetworkLog.GetById(0, &record));
        EXPECT_EQ(c.active, record.active);
    }
}

TEST_F(CScanCycleTest, WithoutAnAdapterEveryTickStillRefreshesAndRearms)
{
    theSettings.SetString(Adapter, u"");
    m_cycle.StartTimers();
    RunUntil(3001);
    EXPECT_EQ(refreshes, (std::vector<uint32_t>{750, 1500, 2250, 3000}));
    EXPECT_EQ(theNetworkLog.RecordCount(), 0u);
    for (const WString& name : blinkNames)
        EXPECT_EQ(name, u"");
}

// A capture's adapter is named after its file, whose name can be long: the tick reads the name whole,
// so the driver knows the adapter, and reading it costs no allocation.
TEST_F(CScanCycleTest, ATickReadsALongAdapterNameWholeWithoutAllocating)
{
    // 76 characters, more than the 64 units of CAppSettings::kAdapterCapacity.
    const std::string name = "wlp0s20f3-with-a-name-past-any-small-string-buffer-and-past-64-units-as-well";
    UseScenario("adapter " + name + " wireless\nnetwork 00:11:22:33:44:55 ssid=\"Cafe\" signal=-60\n");
    theSettings.SetString(Adapter, WString(name.begin(), name.end()));
    // The fixture's blink hook appends to vectors, and their growth would be counted as
    // allocations.
    m_cycle.SetBlinkHook(nullptr);
    m_cycle.StartTimers();
    // The one scan, at 750, finds the network only if the driver is asked for the full name. What
    // these first ticks allocate falls before the count is taken.
    RunUntil(800);
    EXPECT_EQ(theNetworkLog.RecordCount(), 1u);
    const size_t before = AllocationCount();
    // Called on the cycle directly, because the fixture's OnTimer appends to timerIds and could
    // allocate.
    m_cycle.OnTimer(TIMER_MINUTE);
    m_cycle.OnTimer(TIMER_BLINK);
    EXPECT_EQ(AllocationCount(), before);
}

TEST_F(CScanCycleTest, ATimerOfAnotherIdIsKilledAndNotRearmed)
{
    // A timer repeats until it is killed, so at 100 ms this one would fire about ten times by tick
    // 1000 if the cycle let it live.
    SetTimer(m_window.Handle(), 777, 100, nullptr);
    RunUntil(1000);
    EXPECT_EQ(std::count(timerIds.begin(), timerIds.end(), 777), 1);
}

TEST_F(CScanCycleTest, HeldTicksDoNothingAndTheFirstTickAfterWorksAtTheSamePeriod)
{
    m_cycle.StartTimers();
    RunUntil(800);
    ASSERT_EQ(refreshes.size(), 1u);
    // The scan ticks at 1500, 2250 and 3000 fall in the held stretch and must leave no refresh.
    ticksHeld = true;
    RunUntil(3100);
    EXPECT_EQ(refreshes.size(), 1u);
    ticksHeld = false;
    RunUntil(3800);
    // The held timer kept firing every 750 ms without re-arming, so its next tick is at 3750.
    EXPECT_EQ(refreshes, (std::vector<uint32_t>{750, 3750}));
}

TEST_F(CScanCycleTest, BlinkHookGetsTheAdapterNameOfItsOwnTick)
{
    m_cycle.SetViewRefreshHook([] { theSettings.SetString(Adapter, u"wlan1"); });
    m_cycle.StartTimers();
    RunUntil(1200);
    // The blink at 375 came before the scan tick at 750 changed the name; the one at 1125 after it.
    ASSERT_EQ(blinkNames.size(), 3u);
    // The blink at 750 shares its tick with the scan, so its name depends on which timer is served
    // first and is not compared.
    EXPECT_EQ(blinkNames[0], u"wlan0");
    EXPECT_EQ(blinkNames[2], u"wlan1");
}

TEST_F(CScanCycleTest, EachBlinkResetsTheIdleTimerBeforeItsHookUntilSuspended)
{
    // The fixture does not reset this counter, unlike g_refreshRequests.
    g_idleResets = 0;
    SetIdleResetHandler(CountIdleResets);
    std::vector<int> resetsAtBlink;
    // Reading the count inside the hook shows the order: the first blink sees 1, where a reset
    // made after the hook would leave it at 0.
    m_cycle.SetBlinkHook([&](const WCHAR*) { resetsAtBlink.push_back(g_idleResets); });
    m_cycle.StartTimers();
    RunUntil(1200);
    m_cycle.Suspend();
    RunUntil(5000);
    SetIdleResetHandler(nullptr);
    EXPECT_EQ(resetsAtBlink, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g_idleResets, 3) << "no resets while suspended, so the device may sleep";
}

TEST_F(CScanCycleTest, SuspendStopsScanAndBlinkButNotTheMinute)
{
    m_cycle.StartTimers();
    RunUntil(800);
    m_cycle.Suspend();
    RunUntil(60001);
    EXPECT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(std::count(timerIds.begin(), timerIds.end(), TIMER_MINUTE), 1);
    m_cycle.Resume();
    // Resuming starts a whole new period, so the next scan is due at 60001 + 750 = 60751, and this
    // run ends one tick later.
    RunUntil(60001 + 751);
    EXPECT_EQ(refreshes.size(), 2u);
}

} // namespace
