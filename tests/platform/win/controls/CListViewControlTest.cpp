/*
 * Checks a report list view that holds no texts of its own by recording what it asks its parent
 * for while painting. Its WM_NOTIFY messages pass through the bench's parent window to OnNotify,
 * which logs draw stages, text requests, rectangles and clicks, and answers with the text and
 * colours a test has set up. Tests create a list, force a paint, then compare the log or read
 * pixels. UpdateWindow paints before it returns, so the log is complete by then.
 */
#include "CControlTestBench.h"

#include "platform/base/Gcc12FalsePositives.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/CommCtrl.h"

#include <set>
#include <string>

namespace {

// One thing the list told its owner while painting: a custom-draw stage or a text request.
struct Event {
    std::string what; // "pre", "item", "sub", "text"
    int row;
    // Row and column are -1 where a stage has none: "pre" has neither, "item" has only a row.
    int column;
    friend bool operator==(const Event&, const Event&) = default;
};

// Found by the test library through the type's namespace, so a failed comparison prints sub(0,1)
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << e.what << "(" << e.row << "," << e.column << ")";
}

class CListViewControlTest : public CControlTestBench {
protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        // Installed before any list exists, so that the notifications of its very first paint are
        // logged too.
        m_onNotify = [this](NMHDR* header) { return OnNotify(header); };
    }

    GCC_12_FALSE_POSITIVES_BEGIN
    HWND List(RECT at, int columns, int columnWidth, int rows)
    {
        // The id 1018 comes back as idFrom in the list's notifications.
        HWND list = Child(WC_LISTVIEWW, u"", LVS_REPORT | LVS_OWNERDATA, at, 1018);
        for (int i = 0; i < columns; ++i) {
            WString title = u"C" + WStrFromAscii(std::to_string(i));
            LVCOLUMNW column;
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.cx = columnWidth;
            column.pszText = title.data();
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        // Only the count is handed over; with LVS_OWNERDATA the list requests each text when it
        // draws the cell.
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
        return list;
    }
    GCC_12_FALSE_POSITIVES_END

    void Repaint(HWND list)
    {
        // Clearing first leaves exactly one paint in the log. m_itemRects and m_cellRects are not
        // cleared and keep growing from paint to paint.
        m_events.clear();
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }

    // Counts text requests only, each row once however many of its cells were asked for. The set
    // is empty when nothing was drawn, so check that before taking its first or last element.
    std::set<int> RowsAsked() const
    {
        std::set<int> rows;
        for (const Event& e : m_events)
            if (e.what == "text")
                rows.insert(e.row);
        return rows;
    }

    std::set<int> ColumnsAsked() const
    {
        std::set<int> columns;
        for (const Event& e : m_events)
            if (e.what == "text")
                columns.insert(e.column);
        return columns;
    }

    LRESULT OnNotify(NMHDR* header)
    {
        // NMHDR is the first member of the larger notification structures, so the code must be
        // checked before casting to the matching one.
        if (header->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            m_events.push_back({"text", info->item.iItem, info->item.iSubItem});
            EXPECT_EQ(info->item.mask & LVIF_TEXT, LVIF_TEXT);
            EXPECT_EQ(info->item.cchTextMax, 260);
            // pszText already points to the list's buffer; either branch writes the text there,
            // with cchTextMax as the limit.
            if (m_fillText)
                m_fillText(info->item);
            else
                WStrCopy(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), m_cellText);
            return 0;
        }
        if (header->code == NM_CLICK) {
            m_clicks.push_back(*reinterpret_cast<NMITEMACTIVATE*>(header));
            return 0;
        }
        if (header->code != NM_CUSTOMDRAW)
            return 0;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            m_events.push_back({"pre", -1, -1});
            // This answer decides whether the item stages follow; CDRF_NOTIFYSUBITEMDRAW below
            // does the same for the cells of one row.
            return m_preResult;
        case CDDS_ITEMPREPAINT:
            m_events.push_back({"item", static_cast<int>(draw->nmcd.dwItemSpec), -1});
            m_itemRects.push_back(draw->nmcd.rc);
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            m_events.push_back({"sub", static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem});
            // Recorded before m_onCell runs, so the log keeps the cell's original rectangle even
            // when the callback narrows it.
            m_cellRects.push_back(draw->nmcd.rc);
            if (m_onCell)
                m_onCell(*draw);
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    }

    std::vector<Event> m_events;
    std::vector<RECT> m_itemRects;
    std::vector<RECT> m_cellRects;
    std::vector<NMITEMACTIVATE> m_clicks;
    LRESULT m_preResult = CDRF_NOTIFYITEMDRAW;
    WString m_cellText = u"WWW";
    std::function<void(LVITEMW&)> m_fillText;
    std::function<void(NMLVCUSTOMDRAW&)> m_onCell;
};

TEST_F(CListViewControlTest, CustomDrawStagesAndTextRequestsFollowEachOtherRowByRow)
{
    HWND list = List(RECT{0, 0, 200, 120}, 2, 60, 2);
    Repaint(list);
    // Each cell announces its draw stage before its text is requested, and a row is finished
    // before the next begins.
    std::vector<Event> expected{{"pre", -1, -1}, {"item", 0, -1}, {"sub", 0, 0},   {"text", 0, 0},
                                {"sub", 0, 1},   {"text", 0, 1},  {"item", 1, -1}, {"sub", 1, 0},
                                {"text", 1, 0},  {"sub", 1, 1},   {"text", 1, 1}};
    EXPECT_EQ(m_events, expected);
    // Two rows of two cells. As the rectangles are never cleared, four also shows that the list
    // was painted just once.
    ASSERT_EQ(m_cellRects.size(), 4u);
    RECT first = m_cellRects[0];
    RECT second = m_cellRects[1];
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.right, 60);
    EXPECT_EQ(second.left, 60);
    EXPECT_EQ(second.right, 120);
    EXPECT_GT(first.top, 0) << "below the header";
    EXPECT_EQ(m_cellRects[2].top, first.bottom) << "the next row follows";
    EXPECT_EQ(m_itemRects[0].top, first.top);
}

TEST_F(CListViewControlTest, WithoutItemNotificationsTheCellsAreStillAskedFor)
{
    // Set before the first paint, so the list never gets the answer that turns on the item and
    // cell stages.
    m_preResult = CDRF_DODEFAULT;
    HWND list = List(RECT{0, 0, 200, 120}, 2, 60, 2);
    Repaint(list);
    std::vector<Event> expected{{"pre", -1, -1}, {"text", 0, 0}, {"text", 0, 1}, {"text", 1, 0}, {"text", 1, 1}};
    EXPECT_EQ(m_events, expected);
}

TEST_F(CListViewControlTest, NarrowedCellRectangleMovesTheTextAndTakesTheOwnersColours)
{
    HWND list = List(RECT{0, 0, 200, 120}, 2, 80, 1);
    UpdateWindow(list);
    ASSERT_FALSE(m_cellRects.empty());
    // Index 1 is row 0, column 1, from the first paint, when m_onCell was still unset; its ink is
    // the reference for the shifted text.
    RECT cell = m_cellRects[1];
    COLORREF window = GetSysColor(COLOR_WINDOW);
    RECT plain = InkBounds(list, cell, window);
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF yellow = RGB(255, 255, 0);
    m_onCell = [&](NMLVCUSTOMDRAW& draw) {
        if (draw.iSubItem != 1)
            return;
        // The changes travel back to the list in the same structure: the text should start 14
        // pixels further right, and the yellow should fill only what remains of the cell.
        draw.nmcd.rc.left += 14;
        draw.clrText = red;
        draw.clrTextBk = yellow;
    };
    Repaint(list);
    EXPECT_EQ(PixelOf(list, cell.left + 5, cell.top + 1), window) << "left of the narrowed rectangle";
    EXPECT_EQ(PixelOf(list, cell.left + 15, cell.top + 1), yellow);
    // The search starts at the narrowed edge; the 14 pixels left of it keep the window colour and
    // would count as ink against yellow.
    RECT ink = InkBounds(list, RECT{cell.left + 14, cell.top, cell.right, cell.bottom}, yellow);
    EXPECT_EQ(ink.left, plain.left + 14);
    EXPECT_GT(CountPixels(list, ink, red, 40), 3);
}

TEST_F(CListViewControlTest, AMillionRowsAskOnlyForTheVisibleCells)
{
    HWND list = List(RECT{0, 0, 240, 124}, 12, 80, 1000000);
    Repaint(list);
    int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 3);
    std::set<int> rows = RowsAsked();
    EXPECT_EQ(*rows.begin(), 0);
    // Full rows are 0 to perPage - 1, so row perPage can only be the one cut off at the bottom.
    EXPECT_LE(*rows.rbegin(), perPage) << "at most one partly visible row below the page";
    EXPECT_EQ(ColumnsAsked(), (std::set<int>{0, 1, 2})) << "240 pixels show three 80-pixel columns";
}

TEST_F(CListViewControlTest, ItemCountChangesRedrawTheRows)
{
    HWND list = List(RECT{0, 0, 200, 200}, 1, 60, 3);
    Repaint(list);
    EXPECT_EQ(RowsAsked(), (std::set<int>{0, 1, 2}));
    // Repaint is avoided here because it invalidates the list itself and would hide whether the
    // new count does.
    m_events.clear();
    SendMessageW(list, LVM_SETITEMCOUNT, 5, 0);
    EXPECT_TRUE(GetUpdateRect(list, nullptr, FALSE));
    UpdateWindow(list);
    EXPECT_EQ(RowsAsked(), (std::set<int>{0, 1, 2, 3, 4}));
    m_events.clear();
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(GetUpdateRect(list, nullptr, FALSE));
    UpdateWindow(list);
    EXPECT_TRUE(RowsAsked().empty());
}

TEST_F(CListViewControlTest, KeysAndThePenScrollToTheLastColumnAndRow)
{
    HWND list = List(RECT{0, 0, 240, 124}, 12, 80, 1000);
    int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    SendMessageW(list, WM_KEYDOWN, VK_END, 0);
    // The last page stays full, so the highest top row is the row count less one page, not row
    // 999.
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1000 - perPage);
    // Drag the horizontal thumb all the way to the right.
    LONG bar = GetSystemMetrics(SM_CYHSCROLL);
    LONG y = 124 - bar / 2;
    // The list sits at the parent's origin, so pen and list coordinates agree. The left arrow is
    // taken to be as wide as the bar is high, and two pixels past it lies the thumb, still at its
    // start.
    Pen(ScreenEventType::PenDown, bar + 2, y);
    Pen(ScreenEventType::PenMove, 239, y);
    Pen(ScreenEventType::PenUp, 239, y);
    Pump();
    Repaint(list);
    EXPECT_EQ(*ColumnsAsked().rbegin(), 11);
    EXPECT_EQ(*RowsAsked().rbegin(), 999);
    EXPECT_TRUE(m_clicks.empty()) << "a drag on a scroll bar is no tap on the list";
    SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(CListViewControlTest, PenOnTheVerticalBarScrollsByRowAndByPage)
{
    HWND list = List(RECT{0, 0, 200, 124}, 2, 60, 100);
    int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    LONG x = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    // Two 60-pixel columns fit in 200 pixels, so no horizontal bar is needed and the down arrow
    // ends at the bottom edge. Each tap goes on from the position the last one left: 1, then 1 +
    // perPage, then perPage.
    Tap(x, 124 - 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1) << "down arrow";
    Tap(x, 124 - GetSystemMetrics(SM_CXVSCROLL) - 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1 + perPage) << "track below the thumb";
    Tap(x, 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), perPage) << "up arrow";
}

TEST_F(CListViewControlTest, TapGivesTheRowUnderThePenOrMinusOne)
{
    HWND list = List(RECT{10, 20, 210, 220}, 2, 60, 3);
    // The left field goes in as the choice of rectangle, LVIR_BOUNDS for the whole row, and is
    // overwritten by the answer.
    RECT second{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    // Taps are in parent coordinates, so the list's origin (10, 20) is added; ptAction comes back
    // without it. x = 70 falls in column 1, which spans 60 to 119, while y = 190 in the next tap
    // lies below the three rows.
    Tap(10 + 70, 20 + second.top + 1);
    Tap(10 + 30, 20 + 190);
    ASSERT_EQ(m_clicks.size(), 2u);
    EXPECT_EQ(m_clicks[0].hdr.idFrom, 1018u);
    EXPECT_EQ(m_clicks[0].iItem, 1);
    EXPECT_EQ(m_clicks[0].iSubItem, 1);
    EXPECT_EQ(m_clicks[0].ptAction, (POINT{70, second.top + 1}));
    EXPECT_EQ(m_clicks[1].iItem, -1);
    EXPECT_EQ(m_clicks[1].ptAction, (POINT{30, 190}));
}

TEST_F(CListViewControlTest, RowsAreSizedFromTheFontAndANewFontRedrawsOnlyWhenAsked)
{
    HWND list = List(RECT{0, 0, 200, 200}, 1, 60, 50);
    LOGFONTW big;
    big.lfHeight = 30;
    HFONT font = CreateFontIndirectW(&big);
    int before = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // Painting first empties the update region, so whatever is pending afterwards comes from
    // WM_SETFONT.
    UpdateWindow(list);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_FALSE(GetUpdateRect(list, nullptr, FALSE));
    int after = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_LT(after, before);
    // Rows at least 30 pixels high fit no more than 6 times into 200. The rows are measured again
    // even when no redraw was asked for.
    EXPECT_LE(after * 30, 200);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_TRUE(GetUpdateRect(list, nullptr, FALSE));
    // The list still uses the font, so the window goes before the font is deleted.
    DestroyWindow(list);
    DeleteObject(font);
}

// Names are what anyone nearby broadcasts: an owner that fills the whole buffer without ending it, or
// hands back control characters, still gets one bounded line.
TEST_F(CListViewControlTest, CellTextsAreBoundedAndShownOnOneLine)
{
    HWND list = List(RECT{0, 0, 200, 120}, 1, 180, 1);
    m_fillText = [](LVITEMW& item) {
        // Fills the buffer to its last character without a terminator, alternating the two
        // characters that text drawing may treat specially: "&" as a prefix mark and the newline
        // as a line break.
        for (int i = 0; i < item.cchTextMax; ++i)
            item.pszText[i] = i % 2 ? u'\n' : u'&';
    };
    UpdateWindow(list);
    ASSERT_FALSE(m_cellRects.empty());
    RECT cell = m_cellRects[0];
    // A second line of text would leave ink between the row's bottom and the list's lower edge;
    // InkBounds gives an empty rectangle when it finds only background.
    RECT ink = InkBounds(list, RECT{0, cell.bottom, 200, 120}, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ink, RECT{}) << "nothing drawn below the row";
}

} // namespace
