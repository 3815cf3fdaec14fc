/*
 * Checks that CQuitSignals turns SIGINT, SIGTERM and SIGHUP into a WM_CLOSE for the main window
 * and gives the signals back when it is destroyed. The fixture supplies what that path needs: a
 * window, the lookup that names it as the main one, and a timer on a virtual clock. The test
 * raises the real signal in its own process and then fetches the message with GetMessageW.
 */
#include "platform/win/CQuitSignals.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

class CQuitSignalsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        SetPlatformClock(&m_clock);
        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = u"QuitSignalsTestWindow";
        RegisterClassW(&cls);
        m_window = CreateWindowExW(0, cls.lpszClassName, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        CWindowSystem::Instance().SetMainWindowLookup([this] { return m_window; });
        // A timer keeps the loop from ending for want of anything to wait for.
        SetTimer(m_window, 1, 1000, nullptr);
    }
    void TearDown() override
    {
        // The lookup captures this fixture, so it must go before the fixture does.
        CWindowSystem::Instance().SetMainWindowLookup(nullptr);
        DestroyWindow(m_window);
        UnregisterClassW(u"QuitSignalsTestWindow", nullptr);
        SetPlatformClock(nullptr);
    }

    // With no new action given, sigaction only reports the current one.
    static void (*Disposition(int signal))(int)
    {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        return current.sa_handler;
    }

    CVirtualClock m_clock{SYSTEMTIME{2024, 1, 1, 1, 12, 0, 0, 0}};
    HWND m_window = nullptr;
};

TEST_P(CQuitSignalsTest, TheSignalClosesTheMainWindowAndTheOldDispositionReturnsAfterwards)
{
    const int signal = GetParam();
    ASSERT_EQ(Disposition(signal), SIG_DFL);
    {
        CQuitSignals signals;
        ASSERT_TRUE(signals.Installed());
        raise(signal);
        MSG msg;
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.hwnd, m_window);
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE)) << "the close comes before the timer";
        // No virtual time has passed, so the close was taken without waiting for the timer's 1000
        // ms.
        EXPECT_EQ(m_clock.ElapsedMs(), 0u);

        // The handler must outlast the first signal. The first WM_CLOSE was fetched but not
        // dispatched, so the window still exists.
        raise(signal);
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    }
    EXPECT_EQ(Disposition(signal), SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(EachQuitSignal, CQuitSignalsTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT    ? "Sigint"
                                                : info.param == SIGTERM ? "Sigterm"
                                                                        : "Sighup");
                         });

} // namespace
