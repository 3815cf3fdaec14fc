/*
 * Tests the button control through the pen, the keyboard and the messages a program would send it.
 * Pen events are queued on the test screen and reach the button when the bench pumps; its
 * notifications are counted by Clicks from m_commands, while check and push states are read back
 * by message. Drawing is judged by pixels and by the owner-draw requests that arrive.
 */
#include "CControlTestBench.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/Dialog.h"
#include "platform/win/controls/Controls.h"
#include "res/dialogs/DialogResources.h"

namespace {

class CButtonControlTest : public CControlTestBench {
protected:
    HWND Button(DWORD style, const WCHAR* text = u"Caption") { return Child(WC_BUTTONW, text, style, kAt, 7); }

    int Clicks(UINT code = BN_CLICKED) const
    {
        int n = 0;
        for (const Command& c : m_commands)
            n += c.id == 7 && c.code == code;
        return n;
    }

    // 100 by 22 pixels: the taps at (30, 50) fall inside it and the point (200, 200) outside.
    static constexpr RECT kAt{20, 40, 120, 62};
};

TEST_F(CButtonControlTest, CheckMessagesFollowTheButtonKind)
{
    struct Case {
        const char* name;
        DWORD style;
        WPARAM set;
        LRESULT expected;
    };
    const Case cases[] = {
        {"check box checked", BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
        {"two-state box takes indeterminate as unchecked", BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_UNCHECKED},
        {"three-state box keeps indeterminate", BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {"push button has no check state", BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {"push-like check box is a check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, BST_CHECKED, BST_CHECKED},
    };
    for (const Case& c : cases) {
        HWND button = Button(c.style);
        SendMessageW(button, BM_SETCHECK, c.set, 0);
        // A state the kind cannot hold reads back as unchecked.
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), c.expected) << c.name;
        DestroyWindow(button);
    }
}

TEST_F(CButtonControlTest, TapOnAnAutomaticCheckBoxTogglesItAndNotifiesOnce)
{
    HWND box = Button(BS_AUTOCHECKBOX);
    Tap(30, 50);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Clicks(), 1);
    Tap(30, 50);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(CButtonControlTest, PenLiftedOutsideTheButtonClicksNothing)
{
    HWND box = Button(BS_AUTOCHECKBOX);
    Pen(ScreenEventType::PenDown, 30, 50);
    Pump();
    // The capture taken on the press brings the moves and the lift to the button even from outside
    // it, so it can drop its pushed state and end without a click.
    EXPECT_EQ(GetCapture(), box);
    // BM_GETSTATE mixes check, focus and push bits, so the push bit is picked out.
    EXPECT_TRUE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
    Pen(ScreenEventType::PenMove, 200, 200);
    Pump();
    EXPECT_FALSE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
    Pen(ScreenEventType::PenUp, 200, 200);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(CButtonControlTest, OwnerDrawnButtonIsDrawnPressedWhileThePenIsDown)
{
    HWND button = Button(BS_OWNERDRAW);
    std::vector<UINT> states;
    m_onDrawItem = [&](const DRAWITEMSTRUCT& item) {
        EXPECT_EQ(item.hwndItem, button);
        EXPECT_EQ(item.CtlType, ODT_BUTTON);
        EXPECT_EQ(item.rcItem, (RECT{0, 0, 100, 22}));
        // The pressed bit alone is kept, since itemState may carry others such as focus.
        states.push_back(item.itemState & ODS_SELECTED);
    };
    // Draws the button once at rest, so the list starts with 0; the press and the lift then add
    // one drawing each.
    UpdateWindow(button);
    Pen(ScreenEventType::PenDown, 30, 50);
    Pump();
    Pen(ScreenEventType::PenUp, 30, 50);
    Pump();
    EXPECT_EQ(states, (std::vector<UINT>{0, ODS_SELECTED, 0}));
    EXPECT_EQ(Clicks(), 1);
}

// A toggle that keeps its own state in step with the clicks must not see the second tap of a double
// tap as another click.
TEST_F(CButtonControlTest, SecondTapOfADoubleTapIsADoubleClickForOwnerDrawnButtonsOnly)
{
    struct Case {
        DWORD style;
        int clicks;
        int doubleClicks;
    };
    for (const Case& c : {Case{BS_OWNERDRAW, 1, 1}, Case{BS_PUSHBUTTON, 2, 0}}) {
        m_commands.clear();
        HWND button = Button(c.style);
        Pen(ScreenEventType::PenDown, 30, 50);
        Pen(ScreenEventType::PenUp, 30, 50);
        // PenDouble takes the place of the second press, and a lift follows it as usual.
        Pen(ScreenEventType::PenDouble, 30, 50);
        Pen(ScreenEventType::PenUp, 30, 50);
        Pump();
        EXPECT_EQ(Clicks(), c.clicks) << c.style;
        EXPECT_EQ(Clicks(BN_DOUBLECLICKED), c.doubleClicks) << c.style;
        // Both cases use the same place and id, so the first button must go before the next one is
        // tapped.
        DestroyWindow(button);
    }
}

TEST_F(CButtonControlTest, SpaceClicksTheFocusedButton)
{
    HWND box = Button(BS_AUTOCHECKBOX);
    // No WM_KEYUP follows: the press itself has to click.
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(CButtonControlTest, DisabledButtonIgnoresThePen)
{
    HWND button = Button(BS_PUSHBUTTON);
    EnableWindow(button, FALSE);
    Tap(30, 50);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(CButtonControlTest, CheckBoxStandsOnTheParentsColours)
{
    HWND box = Button(BS_AUTOCHECKBOX, u"WWWW");
    EXPECT_EQ(PixelOf(box, 99, 0), kParentBack);
    // The caption is looked for to the right of the box. A minimum count is enough, because the
    // exact pixels depend on the font.
    EXPECT_GT(CountPixels(box, RECT{17, 0, 100, 22}, kParentText, 60), 10);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_GT(CountPixels(box, RECT{0, 4, 13, 18}, GetSysColor(COLOR_WINDOWTEXT)), 4);
}

TEST_F(CButtonControlTest, GroupBoxLetsTapsThroughAndFillsItsArea)
{
    HWND group = Button(BS_GROUPBOX, u"Export Options");
    EXPECT_EQ(PixelOf(group, 50, 15), kParentBack);
    POINT inside{60, 55};
    // WindowFromPoint still names the group box. Letting taps through rests on its WM_NCHITTEST
    // answer, which passes pen input on to the parent.
    EXPECT_EQ(WindowFromPoint(inside), group);
    EXPECT_EQ(SendMessageW(group, WM_NCHITTEST, 0, PointToLParam(inside)), HTTRANSPARENT);
}

// The Logs page's template holds nothing but buttons, check boxes and a group box: with the built-in
// controls registered it is made whole, and its check boxes work.
TEST_F(CButtonControlTest, LogsPageTemplateIsMadeOfTheseControls)
{
    // The template is looked up by its id when the dialog is made, so the resources must be
    // registered first.
    RegisterDialogResources();
    HWND page = CreateDialogParamW(nullptr, IDD_LOGS, m_parent, nullptr, 0);
    ASSERT_TRUE(page);
    HWND exportWep = GetDlgItem(page, 1033);
    ASSERT_TRUE(exportWep);
    EXPECT_TRUE(GetDlgItem(page, 1035));
    CheckDlgButton(page, 1033, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(page, 1033), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(page, 1026), BST_UNCHECKED) << "a push button has no check state";
    DestroyWindow(page);
}

} // namespace
