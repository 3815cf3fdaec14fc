/*
 * Checks how the network list colours its cells and draws signal bars and the star. Most tests
 * skip the list view's own painting: PaintCell sends hand-made custom-draw notifications to the
 * parent, which offers them back to the list, and the test reads the changed record and a memory
 * canvas. The item stage has to come before the cell stage, because it picks the network whose
 * data the cell then uses. Networks come from theNetworkLog and the font size from theSettings,
 * both set before painting. The last test runs the same drawing through the real control.
 */
#include "ui/scanner/CListCtrlEx.h"

#include "CScannerTestBench.h"
#include "tests/platform/gfx/CMemoryCanvas.h"

#include "platform/win/controls/CommCtrl.h"
#include "res/dialogs/ControlIds.h"
#include "ui/controls/CBitmapEx.h"

#include <memory>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLit = RGB(50, 255, 50);
constexpr COLORREF kSeparator = RGB(150, 150, 150);
constexpr COLORREF kUnlit = RGB(220, 220, 220);
// Passed to AddNetwork for the network that the star test's scenario associates with; it equals
// the last byte of the address given there.
constexpr BYTE kAssociated = 0x01;

// Holds a CListCtrlEx that subclasses a real list view, so notifications take the route through
// the parent that they take in use.
class CListCtrlExTest : public CScannerTestBench {
protected:
    void SetUp() override
    {
        CScannerTestBench::SetUp();
        m_list = std::make_unique<CListCtrlEx>();
        // With LVS_OWNERDATA the control keeps no rows of its own: it is told a count and asks the
        // parent for each text.
        HWND hwnd = Child(WC_LISTVIEWW, u"", LVS_REPORT | LVS_OWNERDATA, RECT{0, 0, 240, 200}, IDC_NETWORK_LIST);
        ASSERT_TRUE(m_list->SubclassWindow(hwnd));
    }

    void TearDown() override
    {
        // The base tears down first, so the list object is still there for any message its window
        // gets meanwhile.
        CScannerTestBench::TearDown();
        m_list.reset();
    }

    // One custom-draw stage as the list view sends it to its parent, which offers it back to the list.
    LRESULT Stage(DWORD stage, HDC hdc, RECT rect, int item, int subItem, NMLVCUSTOMDRAW* draw)
    {
        draw->nmcd.hdr.hwndFrom = *m_list;
        draw->nmcd.hdr.idFrom = IDC_NETWORK_LIST;
        draw->nmcd.hdr.code = NM_CUSTOMDRAW;
        draw->nmcd.dwDrawStage = stage;
        draw->nmcd.hdc = hdc;
        // The rectangle is set anew for each stage, so a shifted rc.left seen afterwards comes
        // from the last stage sent. The colours are not touched here and carry over from one stage
        // to the next.
        draw->nmcd.rc = rect;
        draw->nmcd.dwItemSpec = static_cast<uintptr_t>(item);
        draw->iSubItem = subItem;
        return SendMessageW(m_parent, WM_NOTIFY, IDC_NETWORK_LIST, reinterpret_cast<LPARAM>(draw));
    }

    // The item stage of row, then the stage of its cell in the column; the record as the list left it.
    NMLVCUSTOMDRAW PaintCell(int row, int column, HDC hdc, RECT cell)
    {
        NMLVCUSTOMDRAW draw;
        Stage(CDDS_ITEMPREPAINT, hdc, cell, row, 0, &draw);
        // CDRF_DODEFAULT leaves the text to the list view, which draws it with the colours and the
        // rectangle that the list has put in the record.
        EXPECT_EQ(Stage(CDDS_ITEMPREPAINT | CDDS_SUBITEM, hdc, cell, row, column, &draw), CDRF_DODEFAULT);
        return draw;
    }

    std::unique_ptr<CListCtrlEx> m_list;
};

// The answers form a chain: without CDRF_NOTIFYITEMDRAW no row stage would follow, and without
// CDRF_NOTIFYSUBITEMDRAW no cell stage. The null device context is enough because nothing is drawn
// at these stages.
TEST_F(CListCtrlExTest, AsksForEveryRowAndCellAndOnlyPaintsThem)
{
    NMLVCUSTOMDRAW draw;
    EXPECT_EQ(Stage(CDDS_PREPAINT, nullptr, RECT{}, -1, 0, &draw), CDRF_NOTIFYITEMDRAW);
    EXPECT_EQ(Stage(CDDS_ITEMPREPAINT, nullptr, RECT{}, 0, 0, &draw), CDRF_NOTIFYSUBITEMDRAW);
    EXPECT_EQ(Stage(CDDS_POSTPAINT, nullptr, RECT{}, -1, 0, &draw), CDRF_DODEFAULT);
    EXPECT_EQ(Stage(CDDS_ITEMPOSTPAINT, nullptr, RECT{}, 0, 0, &draw), CDRF_DODEFAULT);
    EXPECT_TRUE(m_notifyCodes.empty()) << "the parent never sees the list's custom draw";
}

// Security 0 is green, 3 and 6 are red, the others tried are blue. The two remaining channels grow
// by 6 for each dBm below -50 and stop at 180: -60 gives 60, -70 gives 120, -80 and weaker give
// 180. For INT32_MIN that product would overflow, so the signal has to be limited before it is
// multiplied. Only columns 0 and 4 take this colour, and being out of range overrides it in all
// the columns tried.
TEST_F(CListCtrlExTest, NameAndSecurityTakeTheSecurityColourFadingWithTheSignal)
{
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    struct Case {
        const char* name;
        uint32_t security;
        int32_t rssi;
        bool active;
        int column;
        COLORREF expected;
    };
    const Case cases[] = {
        {"open at -50 dBm is pure green", 0, -50, true, 0, RGB(0, 255, 0)},
        {"open stronger than -50 dBm too", 0, -20, true, 4, RGB(0, 255, 0)},
        {"open at -70 dBm is paler", 0, -70, true, 0, RGB(120, 255, 120)},
        {"the fade stops at -80 dBm: open at -95 dBm still reads", 0, -95, true, 0, RGB(180, 255, 180)},
        {"and so does open at the weakest signal", 0, INT32_MIN, true, 4, RGB(180, 255, 180)},
        {"WPA2 at -60 dBm", 6, -60, true, 0, RGB(255, 60, 60)},
        {"WPA at -80 dBm", 3, -80, true, 4, RGB(255, 180, 180)},
        {"security 1 at -60 dBm is blue", 1, -60, true, 0, RGB(60, 60, 255)},
        {"any other security at -92 dBm is blue", 4, -92, true, 4, RGB(180, 180, 255)},
        {"other cells of a network in range keep the window text", 6, -60, true, 2, text},
        {"a network out of range is grey in its name", 0, -50, false, 0, grey},
        {"and in its security", 6, -60, false, 4, grey},
        {"and in every other cell", 1, -60, false, 7, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the log emptied for each case, the network added next is row 0.
        theNetworkLog.Clear();
        AddNetwork(2, c.security, c.rssi, c.active);
        CMemoryCanvas canvas(100, 20);
        NMLVCUSTOMDRAW draw = PaintCell(0, c.column, canvas.Dc(), RECT{0, 0, 100, 20});
        EXPECT_EQ(draw.clrText, c.expected);
        EXPECT_EQ(draw.clrTextBk, GetSysColor(COLOR_WINDOW));
    }
}

// The number of lit columns fits fontSize * (rssi + 90) / 80, held between none and all, and
// column 0 counts although it has no height. At size 12, -70 dBm gives 12 * 20 / 80 = 3, so
// columns 1 and 2 are lit and column 3 is a separator. A separator keeps its colour whether it
// falls in the lit part or not.
TEST_F(CListCtrlExTest, SignalBarsLightInProportionWithSeparatorsByFontSize)
{
    // One letter per column, as many columns as the font size: '.' draws nothing, L lit, S separator,
    // U unlit.
    struct Case {
        int32_t storedFontSize;
        int32_t rssi;
        const char* columns;
    };
    const Case cases[] = {
        {12, -50, ".LLSLLSUUSUU"},         // half lit; column 6 is a separator, not the first unlit one
        {12, -70, ".LLSUUSUUSUU"},         // 3 lit
        {12, -60, ".LLSLUSUUSUU"},         // 4.5 columns round up to 5
        {12, -5, ".LLSLLSLLSLL"},          // every column lit
        {12, -95, ".UUSUUSUUSUU"},         // none lit
        {13, -5, ".LLSLLSLLSLLL"},         // the last column is never a separator
        {16, -10, ".LLLSLLLSLLLSLLL"},     // steps of 4 from 14 to 16
        {20, -50, ".LLLLSLLLLSUUUUSUUUU"}, // steps of 5 from 17
        {1000000, -50, ".LLSLLSUUSUU"},    // a stored size the list does not use: the bars of its 12
        {-3, -50, ".LLSLLSUUSUU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedFontSize) + " at " + std::to_string(c.rssi));
        theNetworkLog.Clear();
        AddNetwork(2, 0, c.rssi, true);
        theSettings.SetInt(FontSize, c.storedFontSize);
        const std::string columns = c.columns;
        // The size comes from the pattern's length and not from the stored value, since a stored
        // 1000000 or -3 is drawn as 12.
        const int fontSize = static_cast<int>(columns.size());
        const RECT cell{2, 3, 80, 28};
        CMemoryCanvas canvas(90, 30);
        NMLVCUSTOMDRAW draw = PaintCell(0, 1, canvas.Dc(), cell);
        // At size 12 the value moves from 2 to 2 + 12 + 2 = 16.
        EXPECT_EQ(draw.nmcd.rc.left, cell.left + fontSize + 2) << "the value is drawn after the bars";
        for (int i = 0; i < fontSize; ++i) {
            SCOPED_TRACE(i);
            // Column i stands one pixel further right than cell.left + i and grows upwards from
            // the cell's last row. In this cell column 5 is at x = 8 and covers y = 27 up to 23,
            // with the ground showing again at 22.
            const int x = cell.left + 1 + i;
            const int base = cell.bottom - 1;
            const COLORREF pen = columns[i] == 'L' ? kLit : (columns[i] == 'S' ? kSeparator : kUnlit);
            // Column 0 is zero pixels high, so just the ground is checked.
            if (i == 0) {
                EXPECT_EQ(canvas.At(x, base), kWhite);
                continue;
            }
            EXPECT_EQ(canvas.At(x, base), pen);
            EXPECT_EQ(canvas.At(x, base - i + 1), pen) << "column i is i pixels high";
            EXPECT_EQ(canvas.At(x, base - i), kWhite);
        }
        // One blank pixel is left before the bars and one between them and the value.
        EXPECT_EQ(canvas.At(cell.left, cell.bottom - 1), kWhite);
        EXPECT_EQ(canvas.At(cell.left + fontSize + 1, cell.bottom - 1), kWhite);
    }
}

// Without bars the value is not moved aside either, so rc.left stays at the cell's edge.
TEST_F(CListCtrlExTest, ANetworkOutOfRangeHasNoBars)
{
    AddNetwork(2, 0, -50, false);
    const RECT cell{2, 3, 80, 28};
    CMemoryCanvas canvas(90, 30);
    NMLVCUSTOMDRAW draw = PaintCell(0, 1, canvas.Dc(), cell);
    EXPECT_TRUE(canvas.InkBounds(kWhite).IsEmpty());
    EXPECT_EQ(draw.nmcd.rc.left, cell.left);
}

// The offset fits half the difference between font and star size, rounded towards zero: 13 with a
// star of 10 gives 1, and 17 with a star of 18 gives 0. The name then starts the star's size plus
// 2 further right, at 4 + 10 + 2 = 16 for the small star.
TEST_F(CListCtrlExTest, StarBeforeTheNameOfTheAssociatedNetworkBySizeAndOffset)
{
    UseScenario("associate wlan0 00:1a:2b:3c:4d:01\n");
    const int32_t associatedId = AddNetwork(kAssociated, 6, -60, true).id;
    const int32_t otherId = AddNetwork(2, 6, -60, true).id;
    // The display order need not follow the order of adding, so the rows are looked up by id.
    const int associatedRow = RowOf(associatedId);
    const int otherRow = RowOf(otherId);
    constexpr COLORREF kGround = RGB(90, 90, 90);
    struct Case {
        int fontSize;
        int bitmap;
        int size;
        int offset;
    };
    const Case cases[] = {
        {10, IDB_STAR_SMALL, 10, 0},  {13, IDB_STAR_SMALL, 10, 1}, {14, IDB_STAR_MEDIUM, 14, 0},
        {16, IDB_STAR_MEDIUM, 14, 1}, {17, IDB_STAR_LARGE, 18, 0}, {20, IDB_STAR_LARGE, 18, 1},
        {25, IDB_STAR_SMALL, 10, 1}, // a stored size the list does not use: the star of its 12
    };
    const RECT cell{4, 6, 100, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        theSettings.SetInt(FontSize, c.fontSize);
        CMemoryCanvas painted(110, 40, kGround);
        NMLVCUSTOMDRAW draw = PaintCell(associatedRow, 0, painted.Dc(), cell);
        EXPECT_EQ(draw.nmcd.rc.left, cell.left + c.size + 2);

        // The reference image is the same bitmap drawn directly at the expected place. Comparing
        // the whole canvas also catches a misplaced star or stray pixels around it.
        CMemoryCanvas expected(110, 40, kGround);
        CBitmapEx star;
        ASSERT_TRUE(star.LoadBitmap(static_cast<UINT>(c.bitmap)));
        CDC dc;
        dc.Attach(expected.Dc());
        star.Draw(&dc, cell.left, cell.top + c.offset);
        // The canvas owns the device context, so the wrapper lets go of it before it is destroyed.
        dc.Detach();
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 110; ++x)
                differing += painted.At(x, y) != expected.At(x, y);
        EXPECT_EQ(differing, 0);

        CMemoryCanvas other(110, 40, kGround);
        draw = PaintCell(otherRow, 0, other.Dc(), cell);
        EXPECT_TRUE(other.InkBounds(kGround).IsEmpty()) << "only the associated network has the star";
        EXPECT_EQ(draw.nmcd.rc.left, cell.left);
    }
}

TEST_F(CListCtrlExTest, NoStarWhenTheAdapterIsNotAssociated)
{
    // The query then answers no address: not even a network whose address is all zeros has the star.
    AddNetwork(kAssociated, 0, -50, true);
    CNetworkRecord zeros;
    zeros.id = 9;
    zeros.active = true;
    ASSERT_TRUE(theNetworkLog.InsertRecord(zeros));
    int rows = 0;
    int active = 0;
    // This record went straight into the log, so the display order is rebuilt to give it a row;
    // the row count for the loop comes from the same call.
    theNetworkLog.RebuildDisplayOrder(&rows, &active);
    for (int row = 0; row < rows; ++row) {
        CMemoryCanvas canvas(110, 40, RGB(90, 90, 90));
        NMLVCUSTOMDRAW draw = PaintCell(row, 0, canvas.Dc(), RECT{4, 6, 100, 30});
        EXPECT_TRUE(canvas.InkBounds(RGB(90, 90, 90)).IsEmpty()) << row;
        EXPECT_EQ(draw.nmcd.rc.left, 4);
    }
}

// Row 5 does not exist, so its item stage finds no record and the one kept from row 0 stays in
// use. Its security 6 at -60 dBm gives the red with 60 in the other channels.
TEST_F(CListCtrlExTest, ARowThatCannotBeCopiedPaintsWithTheRowBefore)
{
    AddNetwork(2, 6, -60, true);
    CMemoryCanvas canvas(100, 20);
    PaintCell(0, 0, canvas.Dc(), RECT{0, 0, 100, 20});
    NMLVCUSTOMDRAW draw = PaintCell(5, 0, canvas.Dc(), RECT{0, 0, 100, 20});
    EXPECT_EQ(draw.clrText, RGB(255, 60, 60));
}

TEST_F(CListCtrlExTest, TheGestureNotificationIsAnsweredAndNotPassedOn)
{
    NMHDR header;
    header.hwndFrom = *m_list;
    header.idFrom = IDC_NETWORK_LIST;
    header.code = CListCtrlEx::kGestureNotification;
    // The answer 1 comes from the list itself, and the empty m_notifyCodes shows that the parent's
    // own handling was not reached.
    EXPECT_EQ(SendMessageW(m_parent, WM_NOTIFY, IDC_NETWORK_LIST, reinterpret_cast<LPARAM>(&header)), 1);
    EXPECT_TRUE(m_notifyCodes.empty());
}

// Through the real list view: the bars and colours land in its cells, the value after the bars, and a
// tap on a row still reaches the parent as a click on that row.
TEST_F(CListCtrlExTest, PaintsItsRowsInTheListView)
{
    // The network out of range is added first, yet the checks expect the active one in row 0: the
    // display order puts it on top.
    AddNetwork(3, 6, -70, false);
    AddNetwork(2, 0, -50, true);
    // -2 is neither a row nor the -1 that NM_CLICK reports for a click beside the items, so a
    // click that never arrives is told apart from both.
    int clickedRow = -2;
    m_onNotify = [&clickedRow](NMHDR* header) -> LRESULT {
        if (header->code == NM_CLICK)
            clickedRow = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
        if (header->code != LVN_GETDISPINFOW)
            return 0;
        // The owner-data list asks for its texts here. Column 1 gets a short number, the other
        // columns wide letters whose strokes leave pixels of the full text colour.
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        WStrCopy(item.pszText, static_cast<size_t>(item.cchTextMax), item.iSubItem == 1 ? u"88" : u"MMMM");
        return 0;
    };
    for (int column = 0; column < 3; ++column)
        m_list->InsertColumn(column, u"C", LVCFMT_LEFT, 70);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    m_list->SetFont(&font);
    m_list->SetItemCount(2);

    auto cellOf = [this](int row, int column) {
        // LVM_GETSUBITEMRECT reads its input from the rectangle it fills: left holds the part
        // wanted and top the column.
        RECT cell{LVIR_BOUNDS, column, 0, 0};
        m_list->SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        return cell;
    };
    const RECT signal = cellOf(0, 1);
    // At size 12 and -50 dBm, bar column 1 is at left + 2 and lit, column 6 at left + 7 is a
    // separator, and column 7 at left + 8 is unlit.
    EXPECT_EQ(PixelOf(*m_list, signal.left + 2, signal.bottom - 1), kLit);
    EXPECT_EQ(PixelOf(*m_list, signal.left + 7, signal.bottom - 1), kSeparator);
    EXPECT_EQ(PixelOf(*m_list, signal.left + 8, signal.bottom - 1), kUnlit);
    // The last bar column, 11, is at left + 12, so the search for the value's ink starts one pixel
    // beyond it.
    const RECT valueArea{signal.left + 13, signal.top, signal.right, signal.bottom};
    const RECT ink = InkBounds(*m_list, valueArea, GetSysColor(COLOR_WINDOW));
    EXPECT_GE(ink.left, signal.left + 14 + 2) << "the value starts 14 pixels in, after the text inset";
    EXPECT_LE(ink.left, signal.left + 14 + 4);
    EXPECT_GT(CountPixels(*m_list, cellOf(0, 0), RGB(0, 255, 0)), 0);

    // No bar where the active row has one (the grey text's anti-aliasing may take any grey elsewhere).
    const RECT outOfRange = cellOf(1, 1);
    EXPECT_NE(PixelOf(*m_list, outOfRange.left + 2, outOfRange.bottom - 1), kLit);
    EXPECT_NE(PixelOf(*m_list, outOfRange.left + 7, outOfRange.bottom - 1), kSeparator);
    EXPECT_NE(PixelOf(*m_list, outOfRange.left + 8, outOfRange.bottom - 1), kUnlit);
    EXPECT_GT(CountPixels(*m_list, cellOf(1, 0), GetSysColor(COLOR_GRAYTEXT)), 0);

    const RECT secondName = cellOf(1, 0);
    // The tap has to get past the subclassed list to the list view's own handling, which sends
    // NM_CLICK with the row.
    Tap(secondName.left + 20, (secondName.top + secondName.bottom) / 2);
    EXPECT_EQ(clickedRow, 1);
}

} // namespace
