/*
 * Checks the dialog layer from template text to finished window: parsing, conversion of units to
 * pixels, creation of controls, fonts, painting and the modal loop. Page makes a dialog from the
 * registered resources as a child of a bare host window, while tests of errors and modal dialogs
 * parse small templates of their own. Stub controls and a recording dialog procedure write into
 * g_log, whose order shows which message came first. Time comes from a virtual clock, so timer
 * ticks can be counted exactly.
 */
#include "platform/win/Dialog.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/Window.h"
#include "res/dialogs/ControlIds.h"
#include "res/dialogs/DialogResources.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// Messages in order of arrival, shared by the stub controls and the dialog procedure; SetUp
// empties it for each test.
std::vector<std::pair<HWND, UINT>> g_log;

// Stands in for the built-in controls and the drawn controls, whose behaviour is not tested here.
LRESULT StubControl(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFONT || message == WM_CREATE)
        g_log.emplace_back(hwnd, message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

INT_PTR RecordingDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG || message == WM_TIMER)
        g_log.emplace_back(hwnd, message);
    if (message == WM_TIMER && wParam == 1 && g_log.size() > 3)
        EndDialog(hwnd, IDOK);
    if (message == WM_CTLCOLORDLG)
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_HIGHLIGHT));
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The span only points into the text, which must live until the parse is over.
std::span<const uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPlatformClock(&m_clock);
        RegisterDialogResources();
        for (const WCHAR* name : {u"BUTTON", u"STATIC", u"COMBOBOX", u"SysListView32", u"CCustomTabCtrl",
                                  u"CustomSliderClass", u"OScopeCtrlClass"}) {
            // TearDown leaves the classes registered, so a later test in the same process finds
            // them here and moves on.
            if (GetClassInfoW(nullptr, name, nullptr))
                continue;
            WNDCLASSW cls;
            cls.lpfnWndProc = StubControl;
            cls.lpszClassName = name;
            RegisterClassW(&cls);
        }
        g_log.clear();
        WNDCLASSW host;
        host.lpfnWndProc = DefWindowProcW;
        host.lpszClassName = u"DialogHost";
        RegisterClassW(&host);
        m_host = CreateWindowExW(0, u"DialogHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
    }

    // The pages are child dialogs: they need a window to live in.
    HWND Page(int id, DLGPROC proc = nullptr) { return CreateDialogParamW(nullptr, id, m_host, proc, 0); }

    void TearDown() override
    {
        // A copy of the list, because DestroyWindow changes the tree while the loop runs. Pages
        // are children of the host and go with it.
        std::vector<HWND> windows = CWindowSystem::Instance().Tree().TopLevel();
        for (HWND hwnd : windows)
            DestroyWindow(hwnd);
        // The window system outlives the fixture, so leftover timers and queued messages would
        // reach the next test.
        CWindowSystem::Instance().Timers().KillAll(nullptr);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // m_clock dies with the fixture, so the platform must stop using it.
        SetPlatformClock(nullptr);
    }

    CVirtualClock m_clock{SYSTEMTIME{2008, 5, 6, 17, 13, 45, 2, 0}};
    HWND m_host = nullptr;
};

TEST_F(DialogTest, DialogUnitsBecomePixelsRoundedToTheNearestWithHalvesUp)
{
    struct Case {
        const char* name;
        int units;
        int base;
        int divisor;
        int pixels;
    };
    // Each result is units * base / divisor: 3 * 6 / 4 = 4.5 gives 5, 122 * 13 / 8 = 198.25 gives
    // 198, and 169 * 12 / 8 = 253.5 gives 254. Below zero a half goes away from zero, not up: -4.5
    // gives -5.
    const Case cases[] = {
        {"x exact", 4, 6, 4, 6},           {"x half rounds up", 3, 6, 4, 5},   {"y below half", 122, 13, 8, 198},
        {"y half rounds up", 4, 13, 8, 7}, {"y above half", 169, 13, 8, 275},  {"negative half away", -3, 6, 4, -5},
        {"y exact", 122, 12, 8, 183},      {"y half of 1.5", 169, 12, 8, 254},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.units, c.base, c.divisor), c.pixels) << c.name;
    // Horizontal units are quarters and vertical ones eighths of this base, so with this font one
    // unit is 1.5 pixels either way.
    EXPECT_EQ(DialogBaseUnits(u"MS Shell Dlg", 8), (SIZE{6, 12}));
}

TEST_F(DialogTest, TheFourTemplatesPlaceTheirControlsInPixels)
{
    struct Case {
        int dialog;
        int control; // 0: the dialog itself
        RECT pixels; // in the dialog's client pixels
    };
    const Case cases[] = {
        {IDD_MAIN, 0, {0, 0, 243, 254}},
        {IDD_MAIN, IDC_MAIN_TABS, {5, 6, 238, 189}},
        {IDD_MAIN, IDC_EXIT, {6, 212, 81, 233}},
        {IDD_MAIN, IDC_SUSPEND, {164, 212, 238, 233}},
        {IDD_SCANNER, 0, {0, 0, 218, 164}},
        {IDD_SCANNER, IDC_NETWORK_LIST, {5, 5, 208, 119}},
        {IDD_SCANNER, IDC_HISTORY_GRAPH, {8, 15, 209, 108}},
        {IDD_SCANNER, IDC_GPS_LABEL, {107, 119, 218, 131}},
        {IDD_OPTIONS, 0, {0, 0, 239, 210}},
        {IDD_OPTIONS, IDC_ADAPTER_COMBO, {87, 11, 192, 56}},
        {IDD_OPTIONS, IDC_GPS_OFF, {5, 120, 109, 135}},
        {IDD_OPTIONS, IDC_ABOUT, {177, 119, 204, 140}},
        {IDD_LOGS, IDC_EXPORT_OPTIONS, {89, 5, 230, 136}},
        {IDD_LOGS, IDC_SHIFT_IDENTICAL, {95, 45, 226, 62}},
    };
    for (const Case& c : cases) {
        HWND dialog = Page(c.dialog);
        ASSERT_TRUE(dialog) << c.dialog;
        HWND hwnd = c.control ? GetDlgItem(dialog, c.control) : dialog;
        ASSERT_TRUE(hwnd) << c.dialog << "/" << c.control;
        RECT rect;
        GetWindowRect(hwnd, &rect);
        // A dialog is compared where it stands on the screen, as the host lies at 0, 0 and the
        // page in its corner. A control is moved back by the screen position of the dialog's
        // client corner.
        POINT origin{0, 0};
        if (c.control)
            ClientToScreen(dialog, &origin);
        rect.Offset(-origin.x, -origin.y);
        EXPECT_EQ(rect, c.pixels) << c.dialog << "/" << c.control;
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, TemplateTextsAndStylesReachTheControls)
{
    HWND options = Page(IDD_OPTIONS);
    ASSERT_TRUE(options);
    EXPECT_EQ(GetWindowTextString(GetDlgItem(options, IDC_SPEED_LABEL)), u"Scan speed:");
    LONG_PTR check = GetWindowLongPtrW(GetDlgItem(options, IDC_HIDE_PEERS), GWL_STYLE);
    // The button kinds are numbers in the low bits, not flags, so they are cut out with the mask
    // and compared whole; BS_BITMAP is a true flag.
    EXPECT_EQ(check & BS_TYPEMASK, static_cast<LONG_PTR>(BS_AUTOCHECKBOX));
    EXPECT_TRUE(check & BS_BITMAP);
    EXPECT_TRUE(check & WS_CHILD);
    LONG_PTR combo = GetWindowLongPtrW(GetDlgItem(options, IDC_ADAPTER_COMBO), GWL_STYLE);
    EXPECT_TRUE((combo & CBS_SORT) && (combo & WS_VSCROLL));
    WCHAR cls[32];
    GetClassNameW(GetDlgItem(options, IDC_SPEED_SLIDER), cls, 32);
    EXPECT_EQ(WString(cls), u"CustomSliderClass");
    HWND logs = Page(IDD_LOGS);
    EXPECT_EQ(GetWindowTextString(GetDlgItem(logs, IDC_SHIFT_IDENTICAL)), u"Shift identical positions");
}

TEST_F(DialogTest, ControlsGetTheDialogFontBeforeTheDialogIsInitialised)
{
    HWND dialog = Page(IDD_LOGS, RecordingDialog);
    ASSERT_TRUE(dialog);
    size_t fonts = 0;
    for (const auto& [hwnd, message] : g_log)
        fonts += message == WM_SETFONT;
    EXPECT_EQ(fonts, 10u);
    // With the dialog's own message last in the log, all the counted fonts must have been sent
    // before it.
    EXPECT_EQ(g_log.back(), (std::pair<HWND, UINT>{dialog, WM_INITDIALOG}));
    EXPECT_TRUE(SendMessageW(dialog, WM_GETFONT, 0, 0));
}

TEST_F(DialogTest, BrokenTemplatesAreRefusedWithTheLine)
{
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"no dialog line", "font 8 \"MS Shell Dlg\"\n", "starts with a dialog line"},
        {"open quote", "dialog 1 0 0 10 10 \"caption\n", "line 1: text without its closing quote"},
        {"missing size", "dialog 1 0 0 10 \"c\"\n", "line 1:"},
        {"unknown style", "dialog 1 0 0 10 10 \"c\"\nstyle WS_SHINY\n", "line 2: unknown style"},
        {"negative size", "dialog 1 0 0 10 10 \"c\"\ncontrol 5 \"STATIC\" \"\" 0 0 -4 8 WS_VISIBLE\n",
         "line 2: a negative size"},
        {"units beyond 16 bits", "dialog 1 0 0 10 10 \"c\"\ncontrol 5 \"STATIC\" \"\" 0 0 40000 8\n", "line 2:"},
        {"unknown line", "dialog 1 0 0 10 10 \"c\"\nwidget 3\n", "line 2: unknown line"},
        {"control without class", "dialog 1 0 0 10 10 \"c\"\ncontrol 5 STATIC \"\" 0 0 4 8\n", "line 2:"},
    };
    for (const Case& c : cases) {
        CDialogTemplate dialog;
        std::string error;
        EXPECT_FALSE(dialog.Parse(Bytes(c.text), &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }

    std::string many = "dialog 1 0 0 10 10 \"c\"\n";
    // 256 controls, one more than a template may hold.
    for (int i = 0; i < 256; ++i)
        many += "control 5 \"STATIC\" \"\" 0 0 4 8\n";
    CDialogTemplate dialog;
    std::string error;
    EXPECT_FALSE(dialog.Parse(Bytes(many), &error));
    EXPECT_NE(error.find("more than 255"), std::string::npos);
}

TEST_F(DialogTest, ADialogWithAnUnknownControlClassIsNotMadeAndLeavesNothingBehind)
{
    CDialogTemplate dialog;
    std::string error;
    // The parser accepts a class name without looking it up, so the failure comes only when the
    // control is to be created.
    ASSERT_TRUE(dialog.Parse(Bytes("dialog 1 0 0 50 50 \"c\"\ncontrol 5 \"NoSuchClass\" \"\" 0 0 4 8\n"), &error));
    EXPECT_EQ(CreateDialogIndirectParamW(dialog, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(CWindowSystem::Instance().Tree().TopLevel().size(), 1u); // the host alone
    EXPECT_EQ(DialogBoxParamW(nullptr, 999, nullptr, nullptr, 0), -1);
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerAndKeepsTheOwnersTimersRunning)
{
    HWND owner = Page(IDD_LOGS, RecordingDialog);
    SetTimer(owner, 291, 500, nullptr);
    CDialogTemplate modal;
    std::string error;
    ASSERT_TRUE(modal.Parse(Bytes("dialog 1 0 0 50 50 \"c\"\nstyle WS_POPUP\n"), &error));
    // The procedure must convert to a plain function pointer, so the lambda cannot capture; a
    // static can be used without that.
    static HWND s_owner = nullptr;
    s_owner = m_host;
    auto proc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            SetTimer(hwnd, 1, 2000, nullptr);
        if (message == WM_TIMER && wParam == 1) {
            // The page is a child, so the window disabled for the modal dialog is the host above
            // it.
            EXPECT_FALSE(IsWindowEnabled(s_owner));
            EndDialog(hwnd, 42);
        }
        return message == WM_INITDIALOG;
    };
    g_log.clear();
    EXPECT_EQ(DialogBoxIndirectParamW(modal, owner, proc, 0), 42);
    size_t ownerTicks = 0;
    for (const auto& [hwnd, message] : g_log)
        ownerTicks += hwnd == owner && message == WM_TIMER;
    // The dialog ends at 2000 ms, and the owner ticks at 500, 1000, 1500 and 2000; the last falls
    // due together with the dialog's own timer and still counts.
    EXPECT_EQ(ownerTicks, 4u);
    EXPECT_TRUE(IsWindowEnabled(owner) && IsWindowEnabled(m_host));
    EXPECT_EQ(CWindowSystem::Instance().Tree().TopLevel().size(), 1u); // the modal dialog is gone
}

TEST_F(DialogTest, CloseEndsADialogWithCancel)
{
    CDialogTemplate modal;
    std::string error;
    ASSERT_TRUE(modal.Parse(Bytes("dialog 1 0 0 50 50 \"c\"\nstyle WS_POPUP\n"), &error));
    auto proc = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // Posted, not sent, so the message waits until the modal loop runs. The procedure returns
        // FALSE for it, and the default handling ends the dialog.
        if (message == WM_INITDIALOG)
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return message == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(modal, nullptr, proc, 0), IDCANCEL);
}

TEST_F(DialogTest, TheBackgroundIsErasedWithTheBrushTheDialogAnswersForItsColour)
{
    HWND dialog = Page(IDD_LOGS, RecordingDialog);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    PresentScreen();
    RECT rect;
    GetWindowRect(dialog, &rect);
    CSurface& screen = CWindowSystem::Instance().Desktop().BackBuffer();
    // The point lies 2 pixels in and 200 down, where the page must show bare background;
    // ToColorRef brings the pixel into the form GetSysColor uses.
    EXPECT_EQ(CSurface::ToColorRef(screen.GetPixel(rect.left + 2, rect.top + 200)), GetSysColor(COLOR_HIGHLIGHT));
}

} // namespace
