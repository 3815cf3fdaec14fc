/*
 * Drives CDialog through modal and modeless runs on templates registered from text, under a
 * virtual clock. DoModal or Create leads to OnInitDialog, whose base version runs DoDataExchange
 * to attach the control and load the label. A timer, a posted message or the host's destruction
 * then ends the run. The fixture registers templates and window class first, and destroys leftover
 * windows before it removes the clock.
 */
#include "platform/framework/CDialog.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Resources.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/MessageLoop.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

constexpr int kTestDialog = 900;
constexpr int kTestPage = 901;
// Control 1019 starts with the text "template", so a test can tell whether the member's text has
// replaced it.
constexpr std::string_view kDialogText = "dialog 900 0 0 100 80 \"Test\"\n"
                                         "style WS_POPUP | WS_VISIBLE | DS_SETFONT\n"
                                         "font 8 \"MS Shell Dlg\"\n"
                                         "control 1018 \"FrameworkDialogControl\" \"\" 3 3 50 20 WS_VISIBLE\n"
                                         "control 1019 \"FrameworkDialogControl\" \"template\" 3 30 50 8 WS_VISIBLE\n";
constexpr std::string_view kPageText = "dialog 901 0 0 100 80 \"\"\n"
                                       "style WS_CHILD | DS_CONTROL\n"
                                       "control 1019 \"FrameworkDialogControl\" \"\" 3 30 50 8 WS_VISIBLE\n";

std::span<const uint8_t> Bytes(std::string_view text)
{
    // The span only views the characters, which suits string literals because they live as long as
    // the program.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class CAttachedControl : public CWnd {
public:
    // Stays true only if the window is attached while initialised is still false, that is, within
    // CDialog::OnInitDialog.
    void PreSubclassWindow() override { attachedBeforeInit = !initialised; }
    bool attachedBeforeInit = false;
    bool initialised = false;
};

class CTestDialog : public CDialog {
public:
    explicit CTestDialog(UINT id = kTestDialog, CWnd* parent = nullptr) : CDialog(id, parent) {}

    // Works in both directions: at start it writes m_label to control 1019, and UpdateData(TRUE)
    // reads the control back into m_label.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1018, m_control);
        DDX_Text(dx, 1019, m_label);
    }
    BOOL OnInitDialog() override
    {
        // Must come first, because the label read below is there only after the base class has run
        // the data exchange.
        CDialog::OnInitDialog();
        m_control.initialised = true;
        m_labelAtInit = GetDlgItem(1019)->GetWindowText();
        // With the default of 0 no timer starts, and the dialog stays open until some other
        // message ends it.
        if (m_ticksToRun > 0)
            SetTimer(291, 500);
        return TRUE;
    }
    void OnTimer(UINT_PTR)
    {
        // With m_ticksToRun at 3, the first two ticks return here and the third ends the dialog.
        if (++m_ticks < m_ticksToRun)
            return;
        GetDlgItem(1019)->SetWindowText(u"typed");
        // Fetches "typed" into m_label while the control still exists, before the dialog is ended.
        UpdateData(TRUE);
        EndDialog(IDOK);
    }
    const CMessageMap* GetMessageMap() const override
    {
        // Built once and chained to CDialog's map, which answers the messages that have no entry
        // here.
        static const CMessageMap map(CDialog::GetMessageMap(), {msg::Timer(&CTestDialog::OnTimer)});
        return &map;
    }

    CAttachedControl m_control;
    WString m_label = u"from member";
    WString m_labelAtInit;
    int m_ticks = 0;
    int m_ticksToRun = 0;
};

class CDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any dialog can start a timer, so that the 500 ms periods pass in
        // virtual time.
        SetPlatformClock(&m_clock);
        RegisterResource(ResourceType::Dialog, kTestDialog, Bytes(kDialogText));
        RegisterResource(ResourceType::Dialog, kTestPage, Bytes(kPageText));
        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = u"FrameworkDialogControl";
        RegisterClassW(&cls);
    }
    void TearDown() override
    {
        // The handles are kept in a local list because DestroyWindow changes the tree they come
        // from.
        std::vector<HWND> windows = CWindowSystem::Instance().Tree().TopLevel();
        for (HWND hwnd : windows)
            DestroyWindow(hwnd);
        MSG msg;
        // Throws away what is still queued, so that no message reaches the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        SetPlatformClock(nullptr);
    }

    // A top-level window of the screen's size, for pages.
    static bool MakeHost(CWnd* host)
    {
        WNDCLASSW cls;
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = u"FrameworkHost";
        RegisterClassW(&cls);
        return host->CreateEx(0, u"FrameworkHost", u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 320}, nullptr, 0);
    }

    CVirtualClock m_clock{SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}};
};

TEST_F(CDialogTest, AModalRunAttachesTheControlsLoadsTheTextsAndKeepsTimersTicking)
{
    CTestDialog dialog;
    dialog.m_ticksToRun = 3;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_control.attachedBeforeInit);
    EXPECT_EQ(dialog.m_labelAtInit, u"from member");
    EXPECT_EQ(dialog.m_label, u"typed");
    EXPECT_EQ(dialog.m_ticks, 3);
    // Three periods of 500 ms.
    EXPECT_EQ(m_clock.ElapsedMs(), 1500u);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_control.m_hWnd, nullptr);
}

TEST_F(CDialogTest, CloseEndsWithCancelAndOkWithOk)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"close", WM_CLOSE, 0, IDCANCEL},
        {"the OK command", WM_COMMAND, IDOK, IDOK},
        {"the Cancel command", WM_COMMAND, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        class CPosting : public CTestDialog {
        public:
            BOOL OnInitDialog() override
            {
                // Posted rather than sent: the message waits in the queue until the modal loop
                // runs, after OnInitDialog has returned.
                PostMessage(message, wParam);
                return CTestDialog::OnInitDialog();
            }
            UINT message = 0;
            WPARAM wParam = 0;
        } dialog;
        dialog.message = c.message;
        dialog.wParam = c.wParam;
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.name;
    }
}

TEST_F(CDialogTest, AModelessPageLivesInItsParentUntilDestroyed)
{
    CWnd host;
    ASSERT_TRUE(MakeHost(&host));
    CTestDialog page(kTestPage);
    page.m_label = u"3/12 active";
    ASSERT_TRUE(page.Create(kTestPage, &host));
    EXPECT_EQ(page.GetParent(), &host);
    EXPECT_EQ(page.GetDlgItem(1019)->GetWindowText(), u"3/12 active");
    EXPECT_EQ(page.m_control.m_hWnd, nullptr); // the page's template has no control 1018
    // Destroying the host also destroys its child page, and the page object must then drop its
    // handle.
    host.DestroyWindow();
    EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST_F(CDialogTest, AMissingTemplateFailsTheRun)
{
    CTestDialog dialog(12345);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

} // namespace
