/*
 * Checks the tab strip on its own, without pages: layout, hit testing, scrolling, selection,
 * painting and the notifications its parent receives. A test first calls Make to create and attach
 * the window, then adds tabs, and then sends pen input or calls methods directly. Expected
 * positions are computed from label widths measured with the same font, so they do not depend on
 * fixed text metrics. HitTest serves as the common probe: it returns a tab's index or one of the
 * TABHIT codes for buttons and empty space.
 */
#include "ui/controls/CCustomTabCtrl.h"

#include "ControlsFixture.h"

#include "../../platform/gfx/CMemoryCanvas.h"

#include "platform/framework/CFont.h"
#include "platform/win/controls/CommCtrl.h"
#include "res/dialogs/ControlIds.h"

#include <memory>
#include <vector>

namespace {

// Tests of other styles add their bits to this set, so they differ from the main window's strip in
// one point only.
constexpr DWORD kMainWindowStyle = TABS_TOP | TABS_PAGEAREA | TABS_AUTOHIDEBUTTONS;

class CCustomTabCtrlTest : public ControlsFixture {
protected:
    // Only the object is made here; the window waits for Make, so that each test can choose its
    // style and size.
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_tabs = std::make_unique<CCustomTabCtrl>();
    }

    // The strip as the main window has it: 240 pixels wide, with a page area below.
    void Make(DWORD style = kMainWindowStyle, RECT at = RECT{0, 0, 240, 200})
    {
        HWND hwnd = Child(u"CCustomTabCtrl", u"", style, at, IDC_MAIN_TABS);
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(m_tabs->SubclassWindow(hwnd));
    }

    // Appends in the given order, as the index is the current count. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void AddTabs(std::initializer_list<const char*> labels)
    {
        for (const char* label : labels)
            ASSERT_GE(m_tabs->InsertItem(m_tabs->GetItemCount(), WStrFromAscii(label), 0), 0);
    }

    // A label's width in the strip's measuring font, bold Tahoma of 12 pixels.
    static int LabelWidth(const char* label)
    {
        CFont bold;
        bold.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, CLIP_CHARACTER_PRECIS, 0, 0, u"Tahoma");
        CMemoryCanvas canvas(4, 4);
        HGDIOBJ old = SelectObject(canvas.Dc(), bold);
        RECT rect;
        WString text = WStrFromAscii(label);
        DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT);
        // A font should not be deleted while a device context has it selected, so the old one goes
        // back before bold goes out of scope.
        SelectObject(canvas.Dc(), old);
        return rect.Width();
    }

    // The scroll position is read from the tabs themselves: those scrolled off at the left have
    // visibility 1, and the first one with 3 is where the strip now begins. The result is -1 when
    // no tab has that value, as with an empty strip.
    int FirstVisible() const
    {
        for (int i = 0; i < m_tabs->GetItemCount(); ++i)
            if (m_tabs->GetItem(i)->nVisibility == 3)
                return i;
        return -1;
    }

    // Six labels are too wide for 240 pixels together, which brings up the scroll buttons and
    // leaves several tabs to scroll through.
    void Overflow()
    {
        AddTabs({"Network one", "Network two", "Network three", "Network four", "Network five", "Network six"});
    }

    // The codes the parent received, as ints.
    std::vector<int> Codes() const { return std::vector<int>(m_notifyCodes.begin(), m_notifyCodes.end()); }

    std::unique_ptr<CCustomTabCtrl> m_tabs;
};

TEST_F(CCustomTabCtrlTest, TabsAreTheirLabelPlus29WideFromTheLeftWhenTheyFit)
{
    Make();
    AddTabs({"Scanner", "Logs", "Options"});
    // Carries each tab's right edge over as the left edge expected of the next, so a gap or an
    // overlap between tabs fails.
    int x = 0;
    int i = 0;
    for (const char* label : {"Scanner", "Logs", "Options"}) {
        const TabItem* item = m_tabs->GetItem(i++);
        EXPECT_EQ(item->rcTab.left, x) << label;
        EXPECT_EQ(item->rcTab.Width(), LabelWidth(label) + 29) << label;
        EXPECT_EQ(item->rcTab.top, 0);
        EXPECT_EQ(item->rcTab.bottom, 25);
        x = item->rcTab.right;
    }
    EXPECT_LE(x, 240);
    // Close to the left edge a scroll button would answer with its own code; index 0 shows that
    // the first tab starts there.
    EXPECT_EQ(m_tabs->HitTest(3, 10), 0) << "no scroll buttons";
    EXPECT_EQ(m_tabs->HitTest(x + 3, 10), TABHIT_NOWHERE);
}

TEST_F(CCustomTabCtrlTest, OverflowingTabsGetTwoScrollButtonsOnTheLeft)
{
    Make();
    Overflow();
    EXPECT_EQ(m_tabs->HitTest(5, 10), TABHIT_PREVIOUS);
    EXPECT_EQ(m_tabs->HitTest(24, 10), TABHIT_NEXT);
    EXPECT_EQ(m_tabs->HitTest(46, 10), TABHIT_NEXT);
    // Two buttons reserve (25 - 3) * 2 + 3 = 47 pixels, and the first tab starts right after them.
    EXPECT_EQ(m_tabs->GetItem(0)->rcTab.left, 47);
    // The buttons win where they overlap the first tab: 47 and 48 lie within its rectangle but
    // still scroll, and 49 is the first x that reaches it.
    EXPECT_EQ(m_tabs->HitTest(48, 10), TABHIT_NEXT);
    EXPECT_EQ(m_tabs->HitTest(49, 10), 0);
    // The drawn area is 49 pixels wide, its outline over the first tab's left edge.
    EXPECT_EQ(PixelOf(*m_tabs, 48, 12), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(PixelOf(*m_tabs, 24, 0), GetSysColor(COLOR_BTNTEXT));
}

TEST_F(CCustomTabCtrlTest, TheScrollButtonsShowTheirGlyphsInk)
{
    const BYTE glyphs[7][6] = {
        {0xbd, 0xfb, 0xdf, 0xbd, 0x3c, 0x00}, {0xb9, 0xf3, 0xcf, 0x9d, 0x99, 0x00},
        {0xb1, 0xe3, 0xc7, 0x8d, 0xc3, 0x00}, {0xa3, 0xc7, 0xe3, 0xc5, 0xe7, 0x00},
        {0xb1, 0xe3, 0xc7, 0x8d, 0xc3, 0x00}, {0xb9, 0xf3, 0xcf, 0x9d, 0x99, 0x00},
        {0xbd, 0xfb, 0xdf, 0xbd, 0x3c, 0x00},
    };
    Make();
    Overflow();
    // The glyph is a column of the table above, and x is the leftmost pixel of its eight on the
    // strip.
    struct Button {
        const char* name;
        int glyph;
        int x;
    };
    // Previous is drawn from x 1 to 24, next from 24 to 48 with its glyph centred one pixel to the right.
    const Button buttons[] = {{"previous", 1, 8}, {"next", 2, 32}};
    for (const Button& b : buttons) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 8; ++col) {
                // The highest bit is the leftmost pixel, and a cleared bit stands for ink. For
                // column 0 the shift is 7, for column 7 it is 0.
                bool ink = ((glyphs[row][b.glyph] >> (7 - col)) & 1) == 0;
                COLORREF pixel = PixelOf(*m_tabs, b.x + col, 9 + row);
                // Compared both ways, so a stray pixel in the text colour fails just as a missing
                // one does.
                EXPECT_EQ(pixel == GetSysColor(COLOR_BTNTEXT), ink) << b.name << " row " << row << " column " << col;
            }
        }
    }
}

TEST_F(CCustomTabCtrlTest, AHeldScrollButtonStepsEvery500MsUntilThePenIsLifted)
{
    Make();
    Overflow();
    Pen(ScreenEventType::PenDown, 30, 12);
    // Input and timer messages are handled only while the queue is pumped, so each pen event or
    // clock step needs a Pump before its effect can be checked.
    Pump();
    EXPECT_EQ(Codes(), std::vector<int>{static_cast<int>(NM_CLICK)});
    EXPECT_EQ(FirstVisible(), 1) << "the tap scrolls at once";
    struct Step {
        int ms;
        int first;
    };
    // The waits add up to 400, 500, 900 and 1000 ms, so the strip is checked just before and right
    // at each step: it still begins at tab 1 after 400, then at 2 after 500, and at 3 after 1000.
    const Step steps[] = {{400, 1}, {100, 2}, {400, 2}, {100, 3}};
    for (const Step& step : steps) {
        for (int t = 0; t < step.ms; t += 100) {
            m_clock.Advance(100);
            Pump();
        }
        EXPECT_EQ(FirstVisible(), step.first) << "after " << m_clock.ElapsedMs() << " ms";
    }
    Pen(ScreenEventType::PenUp, 30, 12);
    Pump();
    // Enough time for two more steps, had the repeat gone on after the pen was lifted.
    m_clock.Advance(1000);
    Pump();
    EXPECT_EQ(FirstVisible(), 3);

    Tap(5, 12);
    EXPECT_EQ(FirstVisible(), 2) << "previous scrolls back one tab";
}

TEST_F(CCustomTabCtrlTest, APenDownOnATabClicksThenSelectsWhenTheSelectionChanges)
{
    Make();
    AddTabs({"Scanner", "Logs", "Options"});
    m_tabs->SetCurSel(0);
    std::vector<TabNotify> records;
    m_onNotify = [&](NMHDR* header) {
        // The whole record is copied, as the sender's structure need not outlive the call.
        records.push_back(*reinterpret_cast<TabNotify*>(header));
        return LRESULT(0);
    };
    const int logs = m_tabs->GetItem(1)->rcTab.left + 5;
    Tap(logs, 12);
    // The order matters to a parent: the click comes first, and the selection change follows with
    // the same tab.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].hdr.code, NM_CLICK);
    EXPECT_EQ(records[0].nItem, 1);
    EXPECT_EQ(records[0].ptHit, (POINT{logs, 12}));
    EXPECT_EQ(records[1].hdr.code, TABN_SELCHANGE);
    EXPECT_EQ(records[1].hdr.idFrom, 1009u);
    EXPECT_EQ(records[1].nItem, 1);
    // The buffer holds 30 characters, which is the longest accepted label of 29 and its
    // terminator.
    EXPECT_EQ(WStrFromBuffer(records[1].szLabel, 30), u"Logs");
    EXPECT_EQ(records[1].bSelected, 1);
    EXPECT_EQ(m_tabs->GetCurSel(), 1);

    records.clear();
    Tap(logs, 12);
    ASSERT_EQ(records.size(), 1u) << "the selected tab again: no selection change";
    EXPECT_EQ(records[0].hdr.code, NM_CLICK);

    records.clear();
    // Right of the last tab a tap is still reported as a click, but with no tab and an empty
    // label.
    Tap(235, 12);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nItem, TABHIT_NOWHERE);
    EXPECT_EQ(records[0].szLabel[0], 0);
}

// The strip scrolls one tab at a time and stops as soon as the tapped tab fits, or once it is the first
// visible tab when it is wider than the room left beside the scroll buttons (47 pixels on the left).
TEST_F(CCustomTabCtrlTest, TappingATabCutOffAtTheRightScrollsItIntoView)
{
    struct Case {
        const char* name;
        std::vector<const char*> labels;
        // States which of the two stopping rules the labels are meant to reach; it is checked
        // against measured widths below, so a case cannot quietly turn into the other one.
        bool fitsBeforeItIsFirst;
    };
    const Case cases[] = {
        {"it fits after one step", {"Network number one", "Two", "Network three", "Four", "Five"}, true},
        {"it fits only as the first visible tab",
         {"Network one", "Network two", "Network number three", "Network four", "Network five"},
         false},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no tabs or scroll position carry over from the one
        // before.
        m_tabs = std::make_unique<CCustomTabCtrl>();
        Make();
        for (const char* label : c.labels)
            AddTabs({label});
        // The tab under x 238 is looked up, not assumed, because which one crosses the right edge
        // depends on the font. It must be at least 1, or there would be nothing to scroll past.
        const int cut = m_tabs->HitTest(238, 12);
        ASSERT_GE(cut, 1) << c.name;
        ASSERT_GT(m_tabs->GetItem(cut)->rcTab.right, 240) << c.name;
        // The first tab that, scrolled to the left edge, leaves the tapped one ending within the strip.
        int expected = cut;
        // Tries each starting tab from the left and takes the first that fits. With tabs of 80
        // pixels and the third one tapped, starting at 1 gives 47 + 80 + 80 = 207, which is within
        // 240, so the strip should stop there. When no start fits, the tapped tab itself becomes
        // the first.
        for (int first = 1; first < cut; ++first) {
            int right = 47;
            for (int i = first; i <= cut; ++i)
                right += LabelWidth(c.labels[i]) + 29;
            if (right <= 240) {
                expected = first;
                break;
            }
        }
        ASSERT_EQ(c.fitsBeforeItIsFirst, expected < cut) << c.name;
        Tap(238, 12);
        EXPECT_EQ(m_tabs->GetCurSel(), cut) << c.name;
        EXPECT_EQ(FirstVisible(), expected) << c.name;
        EXPECT_LE(m_tabs->GetItem(cut)->rcTab.right, 240) << c.name;
    }
}

TEST_F(CCustomTabCtrlTest, InsertAndDeleteKeepTheSelectionOnTheSameOrTheNearestTab)
{
    struct Case {
        const char* name;
        int selected;
        bool insert;
        int index;
        int expected;
    };
    // With three tabs, inserting at 0 moves selection 0 to 1. Deleting the selected tab 1 keeps
    // index 1, which is now the tab that followed it, while deleting the selected tab 2 falls back
    // to 1 because nothing follows.
    const Case cases[] = {
        {"insert before the selection", 0, true, 0, 1},   {"insert after the selection", 0, true, 3, 0},
        {"delete before the selection", 2, false, 0, 1},  {"delete the selection", 1, false, 1, 1},
        {"delete the selected last tab", 2, false, 2, 1}, {"delete after the selection", 0, false, 2, 0},
    };
    Make();
    for (const Case& c : cases) {
        // The cases share one control, so it is emptied before the next three tabs go in.
        while (m_tabs->GetItemCount() > 0)
            m_tabs->DeleteItem(0);
        AddTabs({"Scanner", "Logs", "Options"});
        m_tabs->SetCurSel(c.selected);
        if (c.insert)
            EXPECT_EQ(m_tabs->InsertItem(c.index, u"New", 0), c.index) << c.name;
        else
            EXPECT_EQ(m_tabs->DeleteItem(c.index), 0) << c.name;
        EXPECT_EQ(m_tabs->GetCurSel(), c.expected) << c.name;
        EXPECT_EQ(m_tabs->GetItem(c.expected)->bSelected, 1) << c.name;
    }
    while (m_tabs->GetItemCount() > 1)
        m_tabs->DeleteItem(0);
    m_tabs->DeleteItem(0);
    EXPECT_EQ(m_tabs->GetCurSel(), -1) << "deleting the only tab";
}

TEST_F(CCustomTabCtrlTest, BadIndexesAndLongLabelsAreRefusedWithNothingChanged)
{
    Make();
    AddTabs({"Scanner"});
    // With one tab, 0 and 1 are the valid places to insert, 1 meaning at the end; -1 and 2 lie
    // just outside.
    EXPECT_EQ(m_tabs->InsertItem(-1, u"Logs", 0), TAB_ERR_BADINDEX);
    EXPECT_EQ(m_tabs->InsertItem(2, u"Logs", 0), TAB_ERR_BADINDEX);
    EXPECT_EQ(m_tabs->InsertItem(1, WString(30, u'x'), 0), TAB_ERR_LABELTOOLONG);
    // 29 characters are the longest label taken, and this insertion accounts for the second tab
    // counted at the end.
    EXPECT_EQ(m_tabs->InsertItem(1, WString(29, u'x'), 0), 1);
    EXPECT_EQ(m_tabs->DeleteItem(2), TAB_ERR_BADINDEX);
    EXPECT_EQ(m_tabs->SetCurSel(5), TAB_ERR_BADINDEX);
    EXPECT_EQ(m_tabs->GetItemCount(), 2);
}

TEST_F(CCustomTabCtrlTest, AWiderStripScrollsBackAsFarAsTheLastTabStillFits)
{
    Make();
    Overflow();
    m_tabs->SetCurSel(5);
    const int first = FirstVisible();
    // At least two tabs must be hidden at the left; otherwise the single step back could come from
    // running out of tabs instead of from the width.
    ASSERT_GT(first, 1);
    EXPECT_LT(m_tabs->GetItem(5)->rcTab.right, 240);
    EXPECT_EQ(m_tabs->GetItem(first - 1)->nVisibility, 1);
    // Leaves room after the last tab for one more tab of this size and 5 pixels to spare, enough
    // for one step back but not for two.
    const int wider = m_tabs->GetItem(5)->rcTab.right + LabelWidth("Network five") + 29 + 5;
    m_tabs->MoveWindow(0, 0, wider, 200);
    EXPECT_EQ(FirstVisible(), first - 1);
    EXPECT_LE(m_tabs->GetItem(5)->rcTab.right, wider);
}

TEST_F(CCustomTabCtrlTest, ThePageAreaIsBelowATopStrip)
{
    Make();
    RECT rect{0, 0, 240, 200};
    m_tabs->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, (RECT{0, 25, 240, 200}));
    // The reverse direction: the page area from the first call has to give the whole window again.
    m_tabs->SendMessage(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    RECT window;
    m_tabs->GetWindowRect(&window);
    EXPECT_EQ(rect, window);
}

TEST_F(CCustomTabCtrlTest, TheSelectedTabIsPaintedInItsColoursAndTheBaselineOpensUnderIt)
{
    Make();
    AddTabs({"Scanner", "Logs", "Options"});
    m_tabs->SetCurSel(1);
    TabColors colors;
    m_tabs->GetColors(&colors);
    // Three different colours, so that a single pixel tells which part painted it.
    colors.crStripBack = RGB(0, 0, 128);
    colors.crTabBack = RGB(0, 0, 200);
    colors.crSelectedBack = RGB(200, 220, 255);
    m_tabs->SetColors(&colors, true);
    const TabItem* logs = m_tabs->GetItem(1);
    const TabItem* scanner = m_tabs->GetItem(0);
    // Two pixels in and three down avoids the tab's outline and its label.
    EXPECT_EQ(PixelOf(*m_tabs, logs->rcTab.left + 2, 3), colors.crSelectedBack);
    EXPECT_EQ(PixelOf(*m_tabs, scanner->rcTab.left + 2, 3), colors.crTabBack);
    EXPECT_EQ(PixelOf(*m_tabs, 238, 10), colors.crStripBack);
    // Row 24 is the last of the 25-pixel strip, where the baseline runs.
    EXPECT_EQ(PixelOf(*m_tabs, scanner->rcTab.left + 2, 24), colors.crOutline) << "baseline under other tabs";
    EXPECT_EQ(PixelOf(*m_tabs, logs->rcTab.left + 2, 24), colors.crSelectedBack) << "open under the selection";
}

TEST_F(CCustomTabCtrlTest, TheButtonStylesPlaceTheirButtons)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<std::pair<int, int>> hits; // x, hit code
        int firstTabLeft;
    };
    // A 25-pixel strip: buttons 23 pixels apart, the layout keeping (25 - 3) per button + 3 free.
    const Case cases[] = {
        {"four buttons",
         TABS_FOURBUTTONS,
         {{5, TABHIT_FIRST}, {30, TABHIT_PREVIOUS}, {50, TABHIT_NEXT}, {75, TABHIT_LAST}},
         91},
        {"buttons on the right", TABS_BUTTONSRIGHT, {{5, 0}, {200, TABHIT_PREVIOUS}, {230, TABHIT_NEXT}}, 0},
        {"close button", TABS_CLOSEBUTTON, {{5, TABHIT_CLOSE}, {30, TABHIT_PREVIOUS}, {50, TABHIT_NEXT}}, 69},
    };
    for (const Case& c : cases) {
        m_tabs = std::make_unique<CCustomTabCtrl>();
        Make(kMainWindowStyle | c.style);
        Overflow();
        for (auto [x, hit] : c.hits)
            EXPECT_EQ(m_tabs->HitTest(x, 12), hit) << c.name << " at " << x;
        EXPECT_EQ(m_tabs->GetItem(0)->rcTab.left, c.firstTabLeft) << c.name;
    }
}

TEST_F(CCustomTabCtrlTest, FixedWidthGivesEveryTabTheWidestLabel)
{
    Make(kMainWindowStyle | TABS_FIXEDWIDTH);
    AddTabs({"Scanner", "Logs", "Options"});
    // The widest label sets the width for all, and the 29 pixels around a label are added once,
    // after the maximum.
    const int widest = std::max({LabelWidth("Scanner"), LabelWidth("Logs"), LabelWidth("Options")}) + 29;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_tabs->GetItem(i)->rcTab.Width(), widest) << i;
}

TEST_F(CCustomTabCtrlTest, AStripAtTheBottomLeavesThePageAreaAbove)
{
    // Leaving out TABS_TOP puts the strip at the bottom, from 200 - 25 = 175 to 200.
    Make(TABS_PAGEAREA | TABS_AUTOHIDEBUTTONS);
    AddTabs({"Scanner", "Logs"});
    // The right edge is taken from the tab itself, so only the other three edges are tested here.
    EXPECT_EQ(m_tabs->GetItem(0)->rcTab, (RECT{0, 175, m_tabs->GetItem(0)->rcTab.right, 200}));
    EXPECT_EQ(m_tabs->HitTest(5, 180), 0);
    RECT rect{0, 0, 240, 200};
    m_tabs->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, (RECT{0, 0, 240, 175}));
}

TEST_F(CCustomTabCtrlTest, NoOutlineLeavesTheBaselineOut)
{
    Make(kMainWindowStyle | TABS_NOOUTLINE);
    AddTabs({"Scanner"});
    TabColors colors;
    m_tabs->GetColors(&colors);
    // The last row of the strip, right of the only tab, where the baseline would otherwise be
    // drawn.
    EXPECT_EQ(PixelOf(*m_tabs, 230, 24), colors.crStripBack);
}

TEST_F(CCustomTabCtrlTest, ADoubleTapOnTheSelectedTabOffersItsLabelWithEditLabels)
{
    Make(kMainWindowStyle | TABS_EDITLABELS);
    AddTabs({"Scanner", "Logs"});
    m_tabs->SetCurSel(0);
    // The parent accepts the edit by returning 1, and the text it leaves in the record becomes the
    // label. Other notifications get 0.
    m_onNotify = [](NMHDR* header) {
        if (header->code != TABN_LABELUPDATE)
            return LRESULT(0);
        WStrCopy(reinterpret_cast<TabNotify*>(header)->szLabel, 30, u"Networks");
        return LRESULT(1);
    };
    Pen(ScreenEventType::PenDown, 10, 12);
    Pen(ScreenEventType::PenUp, 10, 12);
    // The second press arrives as a double tap, so it reports NM_DBLCLK and no second click. No
    // selection change is expected, as tab 0 was already selected.
    Pen(ScreenEventType::PenDouble, 10, 12);
    Pen(ScreenEventType::PenUp, 10, 12);
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{static_cast<int>(NM_CLICK), static_cast<int>(NM_DBLCLK),
                                         static_cast<int>(TABN_LABELUPDATE)}));
    EXPECT_EQ(m_tabs->GetItem(0)->strLabel, u"Networks");
}

TEST_F(CCustomTabCtrlTest, MultiHighlightMarksTabsTappedWithControlWithoutSelectingThem)
{
    Make(kMainWindowStyle);
    AddTabs({"Scanner", "Logs", "Options"});
    m_tabs->SetCurSel(0);
    // The style is added after a tab is selected, to show that switching it on highlights the
    // current selection.
    m_tabs->ModifyStyle(0, TABS_MULTIHIGHLIGHT, 0);
    EXPECT_EQ(m_tabs->GetItem(0)->bHighlighted, 1);
    const int logs = m_tabs->GetItem(1)->rcTab.left + 5;
    // Sent directly, as the control key travels in the message's own flags.
    m_tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(logs, 12));
    m_tabs->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(logs, 12));
    EXPECT_EQ(m_tabs->GetCurSel(), 0);
    EXPECT_EQ(m_tabs->GetItem(1)->bHighlighted, 1);
    EXPECT_EQ(m_tabs->GetItem(1)->bHighlightChanged, 1);
    // Removing the style must clear every highlight, the selected tab's included.
    m_tabs->ModifyStyle(TABS_MULTIHIGHLIGHT, 0, 0);
    EXPECT_EQ(m_tabs->GetItem(0)->bHighlighted, 0);
    EXPECT_EQ(m_tabs->GetItem(1)->bHighlighted, 0);
}

TEST_F(CCustomTabCtrlTest, ALargeScreenGetsTheTallStrip)
{
    m_screen.Turn(SIZE{480, 640});
    // The height is settled when the object is constructed: m_tabs was made before the screen
    // turned and stays at 25.
    CCustomTabCtrl large;
    EXPECT_EQ(large.GetStripHeight(), 50);
    EXPECT_EQ(m_tabs->GetStripHeight(), 25);
}

} // namespace
