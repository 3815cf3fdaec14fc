/*
 * Runs timers, posted messages, modal loops and quit requests on a virtual clock, so that arrival
 * times can be compared to the millisecond. RecordingProc appends chosen messages to g_received
 * with the virtual time at which they came; the tests arm timers or post messages, run a loop and
 * then read that list. g_clock and the platform's clock have to name the same object, or the
 * recorded times would not match the timers. The window system is shared by the tests, so the
 * fixture clears windows, timers and queue after each of them.
 */
#include "platform/win/MessageLoop.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    uint64_t atMs;
};

CVirtualClock* g_clock = nullptr;
std::vector<Received> g_received;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Creation and painting messages stay out, so the tests can count entries and rely on their
    // order.
    if (message == WM_TIMER || message >= WM_USER || message == WM_CLOSE || message == WM_CANCELMODE)
        g_received.push_back({hwnd, message, wParam, g_clock->ElapsedMs()});
    // Answered here because DefWindowProcW would destroy the window on WM_CLOSE.
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_clock = &m_clock;
        SetPlatformClock(&m_clock);
        g_received.clear();
        WNDCLASSW cls;
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = u"LoopTestWindow";
        RegisterClassW(&cls);
    }

    void TearDown() override
    {
        std::vector<HWND> windows = CWindowSystem::Instance().Tree().TopLevel();
        for (HWND hwnd : windows)
            DestroyWindow(hwnd);
        CWindowSystem::Instance().SetMainWindowLookup(nullptr);
        // Timers armed without a window are not ended by destroying windows, so they are ended
        // separately.
        CWindowSystem::Instance().Timers().KillAll(nullptr);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        SetPlatformClock(nullptr);
        g_clock = nullptr;
    }

    // A hidden window, as the scan cycle uses before the main window exists.
    HWND HiddenWindow()
    {
        return CreateWindowExW(0, u"LoopTestWindow", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }

    // Dispatches everything until the virtual clock has reached endMs.
    void RunUntil(uint64_t endMs)
    {
        // endMs is a time on the clock, not a duration. It must not lie behind ElapsedMs(), or the
        // unsigned difference wraps into a huge wait. With a null window SetTimer picks the id
        // itself.
        UINT_PTR stop = SetTimer(nullptr, 0, static_cast<UINT>(endMs - m_clock.ElapsedMs()), nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            // The window is checked as well as the id, because a window's own timer may carry the
            // same number.
            if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == stop)
                break;
            DispatchMessageW(&msg);
        }
        KillTimer(nullptr, stop);
    }

    size_t CountTimers(HWND hwnd, UINT_PTR id) const
    {
        size_t n = 0;
        for (const Received& r : g_received)
            n += r.hwnd == hwnd && r.message == WM_TIMER && r.wParam == id;
        return n;
    }

    CVirtualClock m_clock{SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}};
};

TEST_F(MessageLoopTest, PeriodicTimersOnTheVirtualClockGiveOneMessagePerPeriod)
{
    HWND hwnd = HiddenWindow();
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SetTimer(hwnd, 291, 750, nullptr), 291u);
    EXPECT_EQ(SetTimer(hwnd, 293, 60000, nullptr), 293u);
    RunUntil(60000);
    // 60000 / 750 = 80. The eightieth tick falls on the same millisecond as RunUntil's stop timer
    // and still counts, so the timer armed earlier has to come first.
    EXPECT_EQ(CountTimers(hwnd, 291), 80u);
    EXPECT_EQ(CountTimers(hwnd, 293), 1u);
    EXPECT_EQ(g_received.front().atMs, 750u);
}

TEST_F(MessageLoopTest, OneShotTimersReArmedAfterTheirWorkFollowTheNewPeriod)
{
    HWND hwnd = HiddenWindow();
    // The window procedure cannot capture: the period it re-arms with lives here, set anew for each run.
    static UINT s_period;
    s_period = 500;
    WNDCLASSW cls;
    cls.lpszClassName = u"OneShotWindow";
    cls.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_TIMER) {
            KillTimer(w, wp);
            g_received.push_back({w, m, wp, g_clock->ElapsedMs()});
            g_clock->Advance(100); // the work takes time; the next tick counts from its end
            // The tick at 500 works until 600, and a period of 500 gives 1100; that one works
            // until 1200, and a period of 1000 gives 2200. The next would come at 3300, past the
            // end of the run.
            SetTimer(w, wp, s_period, nullptr);
            s_period = 1000;
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    RegisterClassW(&cls);
    DestroyWindow(hwnd);
    hwnd = CreateWindowExW(0, u"OneShotWindow", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetTimer(hwnd, 291, 500, nullptr);
    RunUntil(3000);
    ASSERT_GE(g_received.size(), 3u);
    EXPECT_EQ(g_received[0].atMs, 500u);
    EXPECT_EQ(g_received[1].atMs, 1100u);
    EXPECT_EQ(g_received[2].atMs, 2200u);
}

TEST_F(MessageLoopTest, ALateTimerYieldsOneMessageNotABurst)
{
    HWND hwnd = HiddenWindow();
    SetTimer(hwnd, 7, 100, nullptr);
    // Ten periods pass before the queue is looked at. PeekMessageW does not wait, so the loop ends
    // once nothing more is due.
    m_clock.Advance(1000);
    MSG msg;
    int timers = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        timers += msg.message == WM_TIMER;
    EXPECT_EQ(timers, 1);
}

TEST_F(MessageLoopTest, TimersSurviveTheTickCountWrapping)
{
    // 0xFFFFFF00 is 256 below 2^32, so the 32-bit tick count wraps 256 ms into the test, before
    // the first tick is due at 1000.
    CVirtualClock nearWrap(SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}, 0xFFFFFF00u);
    g_clock = &nearWrap;
    SetPlatformClock(&nearWrap);
    HWND hwnd = HiddenWindow();
    SetTimer(hwnd, 1, 1000, nullptr);
    // RunUntil measures on m_clock, which is not installed here, so the stop timer and the loop
    // are written out. 5500 lets the ticks from 1000 to 5000 through.
    UINT_PTR stop = SetTimer(nullptr, 0, 5500, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && !(msg.message == WM_TIMER && msg.wParam == stop && !msg.hwnd))
        DispatchMessageW(&msg);
    KillTimer(nullptr, stop);
    EXPECT_EQ(CountTimers(hwnd, 1), 5u);
    // nearWrap dies with this function, while TearDown still runs on the installed clock.
    g_clock = &m_clock;
    SetPlatformClock(&m_clock);
}

TEST_F(MessageLoopTest, KillTimerAndBadWindowsAreAnswered)
{
    HWND hwnd = HiddenWindow();
    struct Case {
        const char* name;
        BOOL result;
        BOOL expected;
    };
    SetTimer(hwnd, 5, 100, nullptr);
    const Case cases[] = {
        {"kill an armed timer", KillTimer(hwnd, 5), TRUE},
        {"kill it again", KillTimer(hwnd, 5), FALSE},
        {"kill an id never armed", KillTimer(hwnd, 6), FALSE},
        {"arm on a destroyed window", static_cast<BOOL>(SetTimer(reinterpret_cast<HWND>(0x7FFFFF), 1, 10, nullptr)),
         FALSE},
        {"post to a destroyed window", PostMessageW(reinterpret_cast<HWND>(0x7FFFFF), WM_USER, 0, 0), FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    RunUntil(1000);
    EXPECT_EQ(CountTimers(hwnd, 5), 0u);
}

TEST_F(MessageLoopTest, DestroyingAWindowEndsItsTimersAndDropsItsPostedMessages)
{
    HWND gone = HiddenWindow();
    HWND kept = HiddenWindow();
    SetTimer(gone, 1, 100, nullptr);
    SetTimer(kept, 1, 100, nullptr);
    PostMessageW(gone, WM_USER + 1, 0, 0);
    PostMessageW(kept, WM_USER + 2, 0, 0);
    DestroyWindow(gone);
    RunUntil(450);
    EXPECT_EQ(CountTimers(gone, 1), 0u);
    EXPECT_EQ(CountTimers(kept, 1), 4u);
    ASSERT_FALSE(g_received.empty());
    // The message for the destroyed window was first in the queue and must have vanished with it.
    EXPECT_EQ(g_received.front().message, WM_USER + 2u);
}

TEST_F(MessageLoopTest, SentMessagesRunAtOncePostedOnesInOrderThenTheQuit)
{
    HWND hwnd = HiddenWindow();
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    PostMessageW(hwnd, WM_USER + 2, 0, 0);
    // The quit waits until the posted messages are taken, so even the one posted after it is
    // dispatched before the loop returns 3.
    PostQuitMessage(3);
    PostMessageW(hwnd, WM_USER + 3, 0, 0);
    SendMessageW(hwnd, WM_USER + 9, 0, 0);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(RunMessageLoop(), 3);
    std::vector<UINT> order;
    for (const Received& r : g_received)
        order.push_back(r.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 9, WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST_F(MessageLoopTest, ALoopWithNothingLeftToWaitForEndsOnTheVirtualClock)
{
    // No timer and no message: in virtual time nothing could wake the loop, so it returns 0
    // instead of waiting, and the clock stays put.
    HiddenWindow();
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(m_clock.ElapsedMs(), 0u);
}

TEST_F(MessageLoopTest, AQuitRequestClosesTheMainWindowOrEndsTheLoop)
{
    HWND hwnd = HiddenWindow();
    SetTimer(hwnd, 1, 1000, nullptr);
    RequestQuitFromSignal();
    // The periodic timer alone would keep the loop going for ever, so its return shows that the
    // request ended it while no main window was known.
    EXPECT_EQ(RunMessageLoop(), 0);

    CWindowSystem::Instance().SetMainWindowLookup([hwnd] { return hwnd; });
    RequestQuitFromSignal();
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, WM_CLOSE);
}

TEST_F(MessageLoopTest, AQuitRequestFirstCancelsTheWindowThatTracksThePen)
{
    HWND main = HiddenWindow();
    HWND menu = HiddenWindow();
    SetCapture(menu);
    CWindowSystem::Instance().SetMainWindowLookup([main] { return main; });
    RequestQuitFromSignal();
    MSG msg;
    // WM_CANCELMODE is sent from within this call, while WM_CLOSE is handed back and not
    // dispatched, so g_received holds the cancel alone.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_CLOSE);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].hwnd, menu);
    EXPECT_EQ(g_received[0].message, WM_CANCELMODE);
    ReleaseCapture();
}

TEST_F(MessageLoopTest, AModalLoopKeepsDispatchingTimersAndPassesAQuitOn)
{
    HWND hwnd = HiddenWindow();
    SetTimer(hwnd, 291, 500, nullptr);
    // A true result means the condition was met, here after the ticks at 500, 1000 and 1500; a
    // false one means a quit cut the loop short.
    EXPECT_TRUE(RunModalLoop([] { return g_received.size() >= 3; }));
    EXPECT_EQ(CountTimers(hwnd, 291), 3u);

    PostQuitMessage(4);
    EXPECT_FALSE(RunModalLoop([] { return false; }));
    MSG msg;
    // The modal loop met the quit first but has to pass it on, with its code, to the loop outside.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageLoopTest, ATimerCallbackRunsInsteadOfTheWindowProcedure)
{
    static int s_calls = 0;
    s_calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR, DWORD) { ++s_calls; });
    EXPECT_NE(id, 0u);
    RunUntil(1000);
    EXPECT_EQ(s_calls, 4);
    KillTimer(nullptr, id);
}

} // namespace
