/*
 * Checks when RunApplication ends and when m_pMainWnd is cleared. CWholeRunApp notes what it sees
 * in InitInstance and ExitInstance, and the test reads those fields after the run. g_dispatched
 * stays empty as long as nothing pumps the queue once the modal dialog has ended.
 */
#include "platform/framework/CWinApp.h"
#include "platform/framework/CDialog.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Resources.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int kMainDialog = 910;
constexpr std::string_view kMainText = "dialog 910 0 0 100 80 \"Main\"\n"
                                       "style WS_POPUP | WS_VISIBLE | DS_SETFONT\n"
                                       "font 8 \"MS Shell Dlg\"\n";

std::vector<UINT> g_dispatched;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Leaves out the system messages that creating and destroying the window bring, so only the
    // test's own message would count.
    if (message >= WM_USER)
        g_dispatched.push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs the whole program inside InitInstance, as the window program does: its main window modally,
// ended by a close request, then destroyed. It leaves a posted message behind that only a second loop would
// dispatch.
class CWholeRunApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        auto dialog = std::make_unique<CDialog>(kMainDialog);
        m_pMainWnd = dialog.get();
        // Made before DoModal, so the request is already waiting when the modal loop starts, and
        // the dialog ends with IDCANCEL.
        RequestQuitFromSignal();
        m_result = dialog->DoModal();
        // The dialog object is still alive here and only its window is gone, so a null pointer
        // must come from the window's destruction.
        m_mainAfterRun = m_pMainWnd;
        // Created after DoModal has returned, so the dialog's own loop cannot have dispatched the
        // message posted to it.
        m_leftover = CreateWindowExW(0, u"WinAppTestRecorder", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        PostMessageW(m_leftover, WM_USER + 1, 0, 0);
        return TRUE;
    }
    int ExitInstance() override
    {
        m_mainAtExit = m_pMainWnd;
        // An otherwise unused value, which shows that RunApplication returns this result.
        return 5;
    }

    INT_PTR m_result = 0;
    // A non-null marker that is never dereferenced: finding null later proves that the field was
    // written.
    CWnd* m_mainAfterRun = reinterpret_cast<CWnd*>(1);
    CWnd* m_mainAtExit = reinterpret_cast<CWnd*>(1);
    HWND m_leftover = nullptr;
};

TEST(CWinAppTest, TheApplicationEndsWhenInitInstanceReturnsAndForgetsItsDestroyedMainWindow)
{
    CVirtualClock clock(SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0});
    SetPlatformClock(&clock);
    RegisterResource(ResourceType::Dialog, kMainDialog,
                     {reinterpret_cast<const uint8_t*>(kMainText.data()), kMainText.size()});
    WNDCLASSW cls;
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = u"WinAppTestRecorder";
    RegisterClassW(&cls);
    g_dispatched.clear();
    {
        CWholeRunApp app;
        EXPECT_EQ(RunApplication(), 5);
        EXPECT_EQ(app.m_result, IDCANCEL);
        EXPECT_EQ(app.m_mainAfterRun, nullptr) << "the main window's destruction clears the pointer";
        EXPECT_EQ(app.m_mainAtExit, nullptr);
        EXPECT_TRUE(g_dispatched.empty()) << "no message loop runs after InitInstance";
        DestroyWindow(app.m_leftover);
    }
    MSG msg;
    // Removes leftover messages without dispatching them.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    UnregisterClassW(u"WinAppTestRecorder", nullptr);
    SetPlatformClock(nullptr);
}

TEST(CWinAppTest, AMainWindowObjectThatGoesAwayIsForgotten)
{
    CWinApp app;
    {
        CWnd window;
        // No window is ever created, so here only the object's destructor can clear the pointer.
        app.m_pMainWnd = &window;
    }
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

} // namespace
