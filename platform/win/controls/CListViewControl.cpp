/*
 * Shows a table of text rows under a header, keeping only the columns and a row count; each cell's
 * text is requested from the parent with LVN_GETDISPINFOW whenever it is needed. List messages
 * change that state and then run Relayout, which divides the client area between header, rows and
 * scroll bars and clamps the scroll position. Pen, key and scroll messages all move the view
 * through ScrollTo, and no row is ever selected. Painting runs from Paint through PaintRows and
 * PaintCell to DrawCellText, and the parent can step in at each stage through NM_CUSTOMDRAW.
 * Layout divides by the row height, so UpdateMetrics has to run first, as the constructor does.
 */
#include "platform/win/controls/CListViewControl.h"

#include "platform/base/CharacterClass.h"
#include "platform/base/JsonString.h"
#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/Controls.h"

#include <algorithm>

namespace {
// Room above and below a row's text, inside a header cell, and left and right of a cell's text.
constexpr LONG kRowPadding = 1;
constexpr LONG kHeaderPadding = 3;
constexpr LONG kTextInset = 2;
// A held arrow or track part repeats after this pause, then at this period.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatPeriodMs = 80;
// What Left and Right scroll by, and the width a column gets from LVSCW_AUTOSIZE beyond its title.
constexpr LONG kKeyScrollPixels = 20;
constexpr LONG kAutoSizeMargin = 12;

UINT AlignmentOf(int format)
{
    // The mask drops the other format bits, so a column with extra flags still gets its alignment;
    // anything but right or center counts as left.
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}
} // namespace

CListViewControl::CListViewControl(HWND hwnd) : CControlWindow(hwnd)
{
    UpdateMetrics();
}

LRESULT CListViewControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Takes the 256 message numbers from LVM_FIRST on. Those that OnListMessage does not know
    // return 0 there and never reach Default.
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return OnListMessage(message, wParam, lParam);
    if (DispatchPen(message, lParam))
        return 0;
    switch (message) {
    case WM_SIZE:
        Relayout();
        return 0;
    case WM_SETFONT: {
        // Default runs first so that UpdateMetrics measures the new font, not the old one.
        Default(message, wParam, lParam);
        UpdateMetrics();
        return 0;
    }
    case WM_STYLECHANGED: {
        LRESULT result = Default(message, wParam, lParam);
        // The styles decide whether there is a header and whether bars may appear, so the areas
        // are divided again.
        Relayout();
        return result;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer)
            OnRepeat();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to the list for scrolling instead of moving the
        // focus with them.
        return DLGC_WANTARROWS;
    case WM_VSCROLL:
        ScrollVertically(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        ScrollHorizontally(LOWORD(wParam));
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

LRESULT CListViewControl::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For most messages wParam is a row or column index. LVM_SETITEMCOUNT uses it as the count,
    // and LVM_SCROLL reads it again below as a signed pixel distance.
    int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_INSERTCOLUMNW:
        return InsertColumn(index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
        return SetColumn(index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNW:
        return GetColumn(index, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
        return DeleteColumn(index);
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < static_cast<int>(m_columns.size()) ? m_columns[index].width : 0;
    case LVM_SETCOLUMNWIDTH:
        // The width is the low word read as a signed number, so 0xFFFF arrives as -1, which is
        // LVSCW_AUTOSIZE, rather than as 65535.
        return SetColumnWidth(index, static_cast<int>(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)))));
    case LVM_SETITEMCOUNT:
        SetItemCount(index);
        return TRUE;
    case LVM_GETITEMCOUNT:
        return m_itemCount;
    case LVM_DELETEALLITEMS:
        m_topRow = 0;
        SetItemCount(0);
        return TRUE;
    case LVM_GETITEMRECT: {
        // The caller passes the wanted LVIR_ part in rect->left. It is read as an argument before
        // ItemRect overwrites the rectangle, and a failed call leaves the rectangle as it was.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        return rect && ItemRect(index, 0, rect->left, rect) ? TRUE : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
        // Here two fields carry input: top holds the sub item and left the LVIR_ part.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        return rect && ItemRect(index, rect->top, rect->left, rect) ? TRUE : FALSE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE:
        EnsureVisible(index, lParam != 0);
        return TRUE;
    case LVM_SCROLL:
        // Both distances are in pixels, but the list scrolls vertically by whole rows, so the
        // vertical one is divided and truncated: with rows of 18 pixels, 40 moves two rows and 17
        // moves none.
        ScrollTo(m_rowHeight > 0 ? m_topRow + static_cast<LONG>(lParam) / m_rowHeight : m_topRow,
                 m_scrollX + static_cast<LONG>(static_cast<intptr_t>(wParam)));
        return TRUE;
    case LVM_REDRAWITEMS:
        // The requested range of rows is ignored and the whole rows area is repainted; the header
        // and bars are left alone.
        InvalidateRect(Handle(), &m_rowsArea, FALSE);
        return TRUE;
    case LVM_GETTOPINDEX:
        return m_topRow;
    case LVM_GETCOUNTPERPAGE:
        return RowsPerPage();
    case LVM_GETHEADER:
        // The header is painted by this control itself, so there is no header window to return.
        return 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD previous = m_exStyle;
        // A zero mask means that all bits are replaced. Otherwise only the masked bits change:
        // style 0x21 with mask 0x20 and value 0 becomes 0x01.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateRect(Handle(), nullptr, FALSE);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return m_exStyle;
    default:
        return 0;
    }
}

LRESULT CListViewControl::InsertColumn(int index, const LVCOLUMNW* column)
{
    if (!column || index < 0)
        return -1;
    // Fields whose mask bit is not set keep the defaults of Column.
    Column added;
    if (column->mask & LVCF_WIDTH)
        added.width = std::max(0, column->cx);
    if (column->mask & LVCF_FMT)
        added.format = column->fmt;
    if ((column->mask & LVCF_TEXT) && column->pszText)
        added.text = column->pszText;
    // An index past the end appends: with two columns, index 9 becomes 2, and 2 is returned.
    // Callers must use the returned index.
    index = std::min(index, static_cast<int>(m_columns.size()));
    // A column's position is also the sub item number sent to the parent, so inserting before
    // existing columns raises the number under which the parent is asked for their texts.
    m_columns.insert(m_columns.begin() + index, std::move(added));
    Relayout();
    InvalidateRect(Handle(), nullptr, FALSE);
    return index;
}

LRESULT CListViewControl::SetColumn(int index, const LVCOLUMNW* column)
{
    if (!column || index < 0 || index >= static_cast<int>(m_columns.size()))
        return FALSE;
    Column& target = m_columns[index];
    if (column->mask & LVCF_WIDTH)
        target.width = std::max(0, column->cx);
    if (column->mask & LVCF_FMT)
        target.format = column->fmt;
    // Unlike InsertColumn, which ignores a null text, this clears the title when LVCF_TEXT comes
    // with a null pointer.
    if (column->mask & LVCF_TEXT)
        target.text = column->pszText ? WString(column->pszText) : WString();
    Relayout();
    InvalidateRect(Handle(), nullptr, FALSE);
    return TRUE;
}

LRESULT CListViewControl::GetColumn(int index, LVCOLUMNW* column) const
{
    if (!column || index < 0 || index >= static_cast<int>(m_columns.size()))
        return FALSE;
    const Column& source = m_columns[index];
    if (column->mask & LVCF_WIDTH)
        column->cx = source.width;
    if (column->mask & LVCF_FMT)
        column->fmt = source.format;
    // The title is copied into the caller's buffer, so it is skipped when the caller gave no
    // buffer or no room.
    if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0)
        WStrCopy(column->pszText, static_cast<size_t>(column->cchTextMax), source.text);
    // No separate sub item number is stored; the position is the number.
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = index;
    return TRUE;
}

LRESULT CListViewControl::DeleteColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return FALSE;
    m_columns.erase(m_columns.begin() + index);
    Relayout();
    InvalidateRect(Handle(), nullptr, FALSE);
    return TRUE;
}

LRESULT CListViewControl::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // Owner data keeps no cells to measure: the title sets the width.
        HDC hdc = GetDC(Handle());
        // The control's font has to be selected for the measurement to match the painted title,
        // and the old one goes back before the DC is released. A title 40 pixels wide gives a
        // column of 52.
        HGDIOBJ old = SelectObject(hdc, Font());
        SIZE extent;
        const WString& title = m_columns[index].text;
        GetTextExtentPoint32W(hdc, title.c_str(), static_cast<int>(title.size()), &extent);
        SelectObject(hdc, old);
        ReleaseDC(Handle(), hdc);
        width = extent.cx + kAutoSizeMargin;
    }
    width = std::max(0, width);
    // An unchanged width returns before the layout and repaint, so setting the same width
    // repeatedly causes no flicker.
    if (m_columns[index].width == width)
        return TRUE;
    m_columns[index].width = width;
    Relayout();
    InvalidateRect(Handle(), nullptr, FALSE);
    return TRUE;
}

void CListViewControl::SetItemCount(int count)
{
    // A negative count is treated as zero. The scroll position is kept, and Relayout pulls it back
    // only if the new count no longer reaches that far.
    m_itemCount = std::max(0, count);
    Relayout();
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CListViewControl::UpdateMetrics()
{
    LONG textHeight = FontHeight();
    // With text 16 pixels high a row takes 18 and the header 22. The lower bound of 1 matters
    // because RowsPerPage, RowAt and PaintRows divide by this value.
    m_rowHeight = std::max<LONG>(1, textHeight + 2 * kRowPadding);
    m_headerHeight = (Style() & LVS_NOCOLUMNHEADER) ? 0 : textHeight + 2 * kHeaderPadding;
    Relayout();
}

LONG CListViewControl::ContentWidth() const
{
    LONG width = 0;
    for (const Column& column : m_columns)
        width += column.width;
    return width;
}

int CListViewControl::RowsPerPage() const
{
    // Counts only rows that fit completely: an area of 100 pixels with rows of 18 holds 5. The
    // result can be 0 in a very low window, so callers that need a step or a page raise it to 1.
    return std::max<int>(0, m_rowsArea.Height() / m_rowHeight);
}

int CListViewControl::MaxTopRow() const
{
    // The top row at which the last row is the last full one on the page: 12 rows at 5 per page
    // give 7. Taking the page as at least 1 keeps the result a valid row even when no full row
    // fits.
    return std::max(0, m_itemCount - std::max(1, RowsPerPage()));
}

LONG CListViewControl::MaxScrollX() const
{
    return std::max<LONG>(0, ContentWidth() - m_rowsArea.Width());
}

void CListViewControl::Relayout()
{
    RECT client = ClientRect();
    LONG bar = GetSystemMetrics(SM_CXVSCROLL);
    bool scrolls = !(Style() & LVS_NOSCROLL);
    LONG headerHeight = (Style() & LVS_NOCOLUMNHEADER) ? 0 : m_headerHeight;
    bool vertical = false;
    bool horizontal = false;
    // Each bar takes room from the other direction, so a second pass settles the pair.
    for (int pass = 0; pass < 3; ++pass) {
        // Width and height use the bars found by the previous pass. Say the client is 100 by 100
        // without a header, a bar takes 10, the columns need 95 and the rows 101: the first pass
        // adds the vertical bar, the second finds only 90 pixels of width and adds the horizontal
        // one, and the third changes nothing.
        LONG width = client.Width() - (vertical ? bar : 0);
        LONG height = client.Height() - headerHeight - (horizontal ? bar : 0);
        horizontal = scrolls && ContentWidth() > width;
        // The product is computed in 64 bits because a large item count times the row height can
        // exceed an int.
        vertical = scrolls && static_cast<int64_t>(m_itemCount) * m_rowHeight > height;
    }
    LONG right = client.right - (vertical ? bar : 0);
    LONG bottom = client.bottom - (horizontal ? bar : 0);
    m_headerArea = RECT{client.left, client.top, right, client.top + headerHeight};
    // The top is held at or above the bottom, so the rows area has zero height, not a negative
    // one, when the header leaves no room.
    m_rowsArea = RECT{client.left, std::min(bottom, client.top + headerHeight), right, bottom};
    // A bar that is not needed gets an empty area. The vertical one runs beside the header too and
    // ends above the horizontal one, leaving a corner that Paint fills.
    m_verticalBar.SetArea(vertical ? RECT{right, client.top, client.right, bottom} : RECT{});
    m_horizontalBar.SetArea(horizontal ? RECT{client.left, bottom, right, client.bottom} : RECT{});
    // The limits come from m_rowsArea, so the clamping must follow its assignment, and the bars
    // take their ranges only after the positions are final.
    m_topRow = std::clamp(m_topRow, 0, MaxTopRow());
    m_scrollX = std::clamp<LONG>(m_scrollX, 0, MaxScrollX());
    m_verticalBar.SetRange(m_itemCount, RowsPerPage(), m_topRow);
    m_horizontalBar.SetRange(ContentWidth(), m_rowsArea.Width(), m_scrollX);
}

void CListViewControl::ScrollTo(int64_t topRow, LONG scrollX)
{
    // The row is clamped while still 64 bits wide, so narrowing it to int cannot change it.
    // Callers may therefore pass positions past either end, such as the top row minus a page.
    int row = static_cast<int>(std::clamp<int64_t>(topRow, 0, MaxTopRow()));
    LONG x = std::clamp<LONG>(scrollX, 0, MaxScrollX());
    // Nothing is repainted when the view is already at the limit, for example while an arrow is
    // held at the end of the list.
    if (row == m_topRow && x == m_scrollX)
        return;
    m_topRow = row;
    m_scrollX = x;
    m_verticalBar.SetRange(m_itemCount, RowsPerPage(), m_topRow);
    m_horizontalBar.SetRange(ContentWidth(), m_rowsArea.Width(), m_scrollX);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CListViewControl::ScrollVertically(UINT code)
{
    int page = std::max(1, RowsPerPage());
    switch (code) {
    case SB_LINEUP:
        ScrollTo(m_topRow - 1, m_scrollX);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_topRow + 1, m_scrollX);
        break;
    case SB_PAGEUP:
        ScrollTo(m_topRow - page, m_scrollX);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_topRow + page, m_scrollX);
        break;
    case SB_TOP:
        ScrollTo(0, m_scrollX);
        break;
    case SB_BOTTOM:
        ScrollTo(MaxTopRow(), m_scrollX);
        break;
    default:
        break;
    }
}

void CListViewControl::ScrollHorizontally(UINT code)
{
    LONG page = std::max<LONG>(1, m_rowsArea.Width());
    switch (code) {
    case SB_LINELEFT:
        ScrollTo(m_topRow, m_scrollX - kKeyScrollPixels);
        break;
    case SB_LINERIGHT:
        ScrollTo(m_topRow, m_scrollX + kKeyScrollPixels);
        break;
    case SB_PAGELEFT:
        ScrollTo(m_topRow, m_scrollX - page);
        break;
    case SB_PAGERIGHT:
        ScrollTo(m_topRow, m_scrollX + page);
        break;
    case SB_TOP:
        ScrollTo(m_topRow, 0);
        break;
    case SB_BOTTOM:
        ScrollTo(m_topRow, MaxScrollX());
        break;
    default:
        break;
    }
}

LONG CListViewControl::ColumnLeft(int index) const
{
    // In client coordinates, so it is negative for columns scrolled out to the left. An index
    // equal to the number of columns is allowed and gives the right edge of the last one.
    LONG x = m_rowsArea.left - m_scrollX;
    for (int i = 0; i < index; ++i)
        x += m_columns[i].width;
    return x;
}

int CListViewControl::ColumnAt(LONG x) const
{
    LONG left = m_rowsArea.left - m_scrollX;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The right edge belongs to the next column, and a column of width zero is never found.
        if (x >= left && x < left + m_columns[i].width)
            return static_cast<int>(i);
        left += m_columns[i].width;
    }
    return -1;
}

int CListViewControl::RowAt(POINT at) const
{
    // The space to the right of the last column belongs to no row.
    if (!m_rowsArea.Contains(at) || ColumnAt(at.x) < 0)
        return -1;
    // The distance from the top of the area is divided by the row height: with top row 5 and rows
    // of 18 pixels, a point 40 pixels down is in row 7. Below the last row the result is -1.
    int64_t row = m_topRow + (at.y - m_rowsArea.top) / m_rowHeight;
    return row < m_itemCount ? static_cast<int>(row) : -1;
}

bool CListViewControl::ItemRect(int item, int subItem, LONG part, RECT* rect) const
{
    // Sub item 0 is accepted even without columns, and its rectangle then has no width.
    if (item < 0 || item >= m_itemCount || subItem < 0 ||
        (subItem > 0 && subItem >= static_cast<int>(m_columns.size())))
        return false;
    // The rectangle is not clipped: rows above the top row get coordinates above the rows area,
    // and rows past the page lie below it.
    LONG top = m_rowsArea.top + static_cast<LONG>(item - m_topRow) * m_rowHeight;
    LONG left = ColumnLeft(subItem);
    // Only sub item 0 with LVIR_BOUNDS spans all columns; any other combination gives a single
    // cell.
    LONG right = subItem == 0 && part == LVIR_BOUNDS ? ColumnLeft(static_cast<int>(m_columns.size()))
                 : m_columns.empty()                 ? left
                                                     : left + m_columns[subItem].width;
    *rect = RECT{left, top, right, top + m_rowHeight};
    return true;
}

int CListViewControl::HitTest(LVHITTESTINFO* info) const
{
    if (!info)
        return -1;
    info->iItem = RowAt(info->pt);
    // A point outside the columns reports sub item 0, so iItem and the flags tell whether a cell
    // was hit.
    info->iSubItem = std::max(0, ColumnAt(info->pt.x));
    if (info->iItem >= 0) {
        info->flags = LVHT_ONITEMLABEL;
    } else if (info->pt.y < m_rowsArea.top) {
        info->flags = LVHT_ABOVE;
    } else if (info->pt.y >= m_rowsArea.bottom) {
        info->flags = LVHT_BELOW;
    } else {
        info->flags = LVHT_NOWHERE;
    }
    return info->iItem;
}

void CListViewControl::EnsureVisible(int item, bool partialOk)
{
    if (item < 0 || item >= m_itemCount)
        return;
    // With top row 0 and a page of 10, item 10 scrolls the list to top row 1. With partialOk set,
    // the one row after the full page counts as visible, so item 10 stays put and item 11 scrolls
    // to top row 2.
    int page = std::max(1, RowsPerPage());
    if (item < m_topRow)
        ScrollTo(item, m_scrollX);
    else if (item >= m_topRow + page + (partialOk ? 1 : 0))
        ScrollTo(item - page + 1, m_scrollX);
}

void CListViewControl::OnPenDown(POINT at)
{
    SetFocus(Handle());
    m_penDownAt = at;
    m_penAt = at;
    CScrollBar* bar = nullptr;
    if (m_verticalBar.HitTest(at) != CScrollBar::Part::None) {
        m_hold = PenHold::VerticalBar;
        bar = &m_verticalBar;
    } else if (m_horizontalBar.HitTest(at) != CScrollBar::Part::None) {
        m_hold = PenHold::HorizontalBar;
        bar = &m_horizontalBar;
    } else if (m_headerArea.Contains(at)) {
        // The header starts no hold and takes no capture, so lifting the pen there sends no click.
        return;
    } else {
        m_hold = PenHold::Rows;
        // The row is fixed when the pen goes down. It is -1 on empty space, and the click is still
        // sent with that value.
        m_tappedRow = RowAt(at);
        m_tappedColumn = std::max(0, ColumnAt(at.x));
    }
    SetCapture(Handle());
    if (!bar)
        return;
    m_heldPart = bar->HitTest(at);
    bar->SetPressed(m_heldPart);
    if (m_heldPart == CScrollBar::Part::Thumb) {
        bar->BeginDrag(at);
    } else {
        // The first step happens at once; the timer then waits the longer delay before repeating.
        RepeatHeldPart();
        SetTimer(Handle(), kRepeatTimer, kRepeatDelayMs, nullptr);
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CListViewControl::OnPenMove(POINT at)
{
    m_penAt = at;
    // Only a dragged thumb follows the pen. For the other bar parts the stored position is enough,
    // as OnRepeat tests it.
    if (m_heldPart != CScrollBar::Part::Thumb)
        return;
    if (m_hold == PenHold::VerticalBar)
        ScrollTo(m_verticalBar.DragTo(at), m_scrollX);
    else if (m_hold == PenHold::HorizontalBar)
        ScrollTo(m_topRow, static_cast<LONG>(m_horizontalBar.DragTo(at)));
}

void CListViewControl::OnPenUp(POINT at)
{
    m_penAt = at;
    // Read before EndPenHold, which resets m_hold. The click goes out last, so the parent's
    // handler finds the capture and the hold already released.
    bool tap = m_hold == PenHold::Rows;
    if (GetCapture() == Handle())
        ReleaseCapture();
    EndPenHold();
    if (tap)
        SendClick();
}

void CListViewControl::OnRepeat()
{
    // Setting the same timer id again replaces the first delay with the shorter period.
    SetTimer(Handle(), kRepeatTimer, kRepeatPeriodMs, nullptr);
    CScrollBar& bar = m_hold == PenHold::VerticalBar ? m_verticalBar : m_horizontalBar;
    // A held track part stops once the thumb has come under the pen.
    if (m_hold == PenHold::VerticalBar || m_hold == PenHold::HorizontalBar) {
        // When the pen slides off the held part, scrolling pauses but the timer keeps running, so
        // it goes on once the pen returns.
        if (bar.HitTest(m_penAt) == m_heldPart)
            RepeatHeldPart();
    }
}

void CListViewControl::RepeatHeldPart()
{
    bool vertical = m_hold == PenHold::VerticalBar;
    // The vertical codes serve both directions because Windows gives SB_LINELEFT, SB_LINERIGHT,
    // SB_PAGELEFT and SB_PAGERIGHT the same values as their vertical counterparts.
    auto scroll = [&](UINT code) { vertical ? ScrollVertically(code) : ScrollHorizontally(code); };
    switch (m_heldPart) {
    case CScrollBar::Part::LineBack:
        scroll(SB_LINEUP);
        break;
    case CScrollBar::Part::LineForward:
        scroll(SB_LINEDOWN);
        break;
    case CScrollBar::Part::PageBack:
        scroll(SB_PAGEUP);
        break;
    case CScrollBar::Part::PageForward:
        scroll(SB_PAGEDOWN);
        break;
    default:
        break;
    }
}

void CListViewControl::EndPenHold()
{
    // With no hold active there is nothing to undo, so a second call does nothing.
    if (m_hold == PenHold::None)
        return;
    KillTimer(Handle(), kRepeatTimer);
    m_verticalBar.SetPressed(CScrollBar::Part::None);
    m_horizontalBar.SetPressed(CScrollBar::Part::None);
    // Must be tested before m_hold is reset. Only a bar has a pressed part to redraw; a tap on the
    // rows changes nothing on the screen.
    if (m_hold != PenHold::Rows)
        InvalidateRect(Handle(), nullptr, FALSE);
    m_hold = PenHold::None;
    m_heldPart = CScrollBar::Part::None;
}

void CListViewControl::OnKeyDown(UINT key)
{
    switch (key) {
    case VK_UP:
        ScrollVertically(SB_LINEUP);
        break;
    case VK_DOWN:
        ScrollVertically(SB_LINEDOWN);
        break;
    case VK_PRIOR:
        ScrollVertically(SB_PAGEUP);
        break;
    case VK_NEXT:
        ScrollVertically(SB_PAGEDOWN);
        break;
    case VK_HOME:
        // Home returns to the left edge as well, while End keeps the horizontal position.
        ScrollTo(0, 0);
        break;
    case VK_END:
        ScrollVertically(SB_BOTTOM);
        break;
    case VK_LEFT:
        ScrollHorizontally(SB_LINELEFT);
        break;
    case VK_RIGHT:
        ScrollHorizontally(SB_LINERIGHT);
        break;
    case VK_RETURN: {
        NMHDR header;
        NotifyParent(header, NM_RETURN);
        break;
    }
    default:
        break;
    }
}

void CListViewControl::SendClick()
{
    NMITEMACTIVATE click;
    click.iItem = m_tappedRow;
    click.iSubItem = m_tappedColumn;
    click.ptAction = m_penDownAt;
    NotifyParent(click.hdr, NM_CLICK);
}

LRESULT CListViewControl::SendCustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC hdc, const RECT& rect, int row,
                                         int subItem)
{
    // Colors are not touched here: the caller sets them first, and the parent may change them and
    // the rectangle in the same structure before its CDRF_ flags are returned. Row -1, used for
    // the whole control, is sent as item 0.
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = hdc;
    draw.nmcd.rc = rect;
    draw.nmcd.dwItemSpec = static_cast<uintptr_t>(row < 0 ? 0 : row);
    draw.nmcd.uItemState = 0;
    draw.iSubItem = subItem;
    return NotifyParent(draw.nmcd.hdr, NM_CUSTOMDRAW);
}

void CListViewControl::Paint(HDC hdc, const RECT& client)
{
    RECT clip;
    // Taken before the clip is narrowed to the rows area, so that PaintRows can limit itself to
    // what needs painting.
    GetClipBox(hdc, &clip);
    NMLVCUSTOMDRAW draw;
    draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
    draw.clrTextBk = GetSysColor(COLOR_WINDOW);
    LRESULT request = SendCustomDraw(draw, CDDS_PREPAINT, hdc, client, -1, 0);
    // The bars follow the header because a header cell cut by the right edge is drawn whole and
    // reaches into the strip of the vertical bar.
    PaintHeader(hdc);
    m_verticalBar.Paint(hdc);
    m_horizontalBar.Paint(hdc);
    if (m_verticalBar.IsShown() && m_horizontalBar.IsShown()) {
        RECT corner{m_verticalBar.Area().left, m_horizontalBar.Area().top, client.right, client.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Rows go last: the owner's drawing in them stays inside the rows area.
    IntersectClipRect(hdc, m_rowsArea.left, m_rowsArea.top, m_rowsArea.right, m_rowsArea.bottom);
    FillRect(hdc, &m_rowsArea, GetSysColorBrush(COLOR_WINDOW));
    // CDRF_SKIPDEFAULT leaves out only the rows; the header, the bars and the empty background are
    // painted anyway.
    if (!(request & CDRF_SKIPDEFAULT))
        PaintRows(hdc, IntersectRects(clip, m_rowsArea), (request & CDRF_NOTIFYITEMDRAW) != 0);
    if (request & CDRF_NOTIFYPOSTPAINT)
        SendCustomDraw(draw, CDDS_POSTPAINT, hdc, client, -1, 0);
}

void CListViewControl::PaintHeader(HDC hdc) const
{
    if (m_headerArea.IsEmpty())
        return;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    RECT rest = m_headerArea;
    // Starts at the scrolled position, so the titles stay above their columns.
    LONG left = m_headerArea.left - m_scrollX;
    for (const Column& column : m_columns) {
        RECT cell{left, m_headerArea.top, left + column.width, m_headerArea.bottom};
        left += column.width;
        if (cell.right <= m_headerArea.left || cell.left >= m_headerArea.right || column.width == 0)
            continue;
        DrawFrameControl(hdc, &cell, DFC_BUTTON, DFCS_BUTTONPUSH);
        RECT text{cell.left + kTextInset + 1, cell.top, cell.right - kTextInset - 1, cell.bottom};
        DrawTextW(hdc, column.text.c_str(), static_cast<int>(column.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignmentOf(column.format));
    }
    // After the loop, left is the right edge of the last column. What remains of the header beyond
    // it is drawn as one blank button, and nothing is drawn when the columns fill the width.
    rest.left = std::max(rest.left, left);
    if (!rest.IsEmpty())
        DrawFrameControl(hdc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
}

void CListViewControl::PaintRows(HDC hdc, const RECT& clip, bool notifyItems)
{
    if (clip.IsEmpty() || m_columns.empty())
        return;
    // The first row is rounded down and the end rounded up, so partly exposed rows are included.
    // With rows of 18 pixels and a clip from 20 to 50 pixels below the top, rows 1 to 3 exclusive
    // are painted, counted from the top row.
    int first = m_topRow + static_cast<int>((clip.top - m_rowsArea.top) / m_rowHeight);
    int64_t last = m_topRow + static_cast<int64_t>(clip.bottom - m_rowsArea.top + m_rowHeight - 1) / m_rowHeight;
    last = std::min<int64_t>(last, m_itemCount);
    for (int row = first; row < last; ++row) {
        // Each row starts from the system colors, so what the parent sets for one row does not
        // carry over to the next.
        NMLVCUSTOMDRAW draw;
        draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        draw.clrTextBk = GetSysColor(COLOR_WINDOW);
        RECT rowRect;
        ItemRect(row, 0, LVIR_BOUNDS, &rowRect);
        LRESULT itemRequest = notifyItems ? SendCustomDraw(draw, CDDS_ITEMPREPAINT, hdc, rowRect, row, 0) : 0;
        // A row the parent draws itself gets neither cells nor a post-paint notification.
        if (itemRequest & CDRF_SKIPDEFAULT)
            continue;
        LONG left = ColumnLeft(0);
        for (size_t column = 0; column < m_columns.size(); ++column) {
            RECT cell{left, rowRect.top, left + m_columns[column].width, rowRect.bottom};
            left = cell.right;
            if (cell.right <= clip.left || cell.left >= clip.right || cell.IsEmpty())
                continue;
            PaintCell(hdc, row, static_cast<int>(column), cell, (itemRequest & CDRF_NOTIFYSUBITEMDRAW) != 0,
                      draw.clrText, draw.clrTextBk);
        }
        if (itemRequest & CDRF_NOTIFYPOSTPAINT)
            SendCustomDraw(draw, CDDS_ITEMPOSTPAINT, hdc, rowRect, row, 0);
    }
}

void CListViewControl::PaintCell(HDC hdc, int row, int column, const RECT& cell, bool notifyCell, COLORREF text,
                                 COLORREF back)
{
    // The background is filled before the parent is notified, so its own drawing in the cell lands
    // on top.
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(hdc, &cell, brush);
    DeleteObject(brush);
    if (m_exStyle & LVS_EX_GRIDLINES) {
        RECT line{cell.right - 1, cell.top, cell.right, cell.bottom};
        FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (!notifyCell) {
        DrawCellText(hdc, row, column, cell, text, back);
        return;
    }
    // The cell gets its own copy of the row's colors, so a change made for one cell does not reach
    // its neighbors.
    NMLVCUSTOMDRAW draw;
    draw.clrText = text;
    draw.clrTextBk = back;
    LRESULT request = SendCustomDraw(draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM, hdc, cell, row, column);
    // The parent may shrink the rectangle to keep room for its own drawing: moving the left edge
    // from 0 to 18 puts left-aligned text at 20. The intersection keeps the text from leaving the
    // cell.
    if (!(request & CDRF_SKIPDEFAULT))
        DrawCellText(hdc, row, column, IntersectRects(draw.nmcd.rc, cell), draw.clrText, draw.clrTextBk);
    if (request & CDRF_NOTIFYPOSTPAINT)
        SendCustomDraw(draw, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, hdc, cell, row, column);
}

void CListViewControl::DrawCellText(HDC hdc, int row, int column, RECT area, COLORREF text, COLORREF back)
{
    if (area.IsEmpty())
        return;
    WString cellText = RequestText(row, column);
    HBRUSH brush = CreateSolidBrush(back);
    // Filled again because the parent may have changed the background color for this cell, and
    // before the empty test so that a cell without text shows it too.
    FillRect(hdc, &area, brush);
    DeleteObject(brush);
    if (cellText.empty())
        return;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text);
    area.left += kTextInset;
    area.right -= kTextInset;
    DrawTextW(hdc, cellText.c_str(), static_cast<int>(cellText.size()), &area,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentOf(m_columns[column].format));
}

WString CListViewControl::RequestText(int row, int column) const
{
    // The buffer is shared by all requests, so it is emptied first; otherwise an unanswered
    // request would return the previous cell's text. The result is copied out before the next
    // request reuses it.
    m_textBuffer[0] = 0;
    NMLVDISPINFOW info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = m_textBuffer.data();
    info.item.cchTextMax = kTextCapacity;
    NotifyParent(info.hdr, LVN_GETDISPINFOW);
    // The owner may answer with a text of its own instead of filling the buffer; either way no more
    // than the capacity is read, whether or not the owner ended the text.
    if (!info.item.pszText)
        return WString();
    WString text = WStrFromBuffer(info.item.pszText, kTextCapacity - 1);
    // Replaces control characters one for one, so neither the painted text nor the dump contains
    // them and the length stays the same.
    std::replace_if(text.begin(), text.end(), IsControlCharacter, static_cast<WCHAR>(kReplacementCharacter));
    return text;
}

std::string CListViewControl::DumpMembers() const
{
    // Starts with a comma because these members continue a JSON object whose opening and closing
    // braces are not written here. The widths and the titles are two arrays in the same column
    // order.
    std::string members = ",\"rows\":" + std::to_string(m_itemCount) + ",\"top\":" + std::to_string(m_topRow) +
                          ",\"header\":" + std::to_string(m_headerHeight) + ",\"row\":" + std::to_string(m_rowHeight) +
                          ",\"columns\":[";
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            members += ',';
        members += std::to_string(m_columns[i].width);
    }
    members += "],\"headers\":[";
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            members += ',';
        members += JsonQuoted(m_columns[i].text);
    }
    return members + "],\"cells\":" + DumpCells();
}

// The texts of the rows a page shows from the top row on, as the owner gives them now: what a user
// reads, whether or not it is painted yet.
std::string CListViewControl::DumpCells() const
{
    // At least one row is included even when no full row fits, and the item count ends a short
    // last page. Each cell sends the parent a request, so its handler runs during the dump.
    const int end = std::min(m_itemCount, m_topRow + std::max(1, RowsPerPage()));
    std::string cells = "[";
    for (int row = m_topRow; row < end; ++row) {
        cells += row > m_topRow ? ",[" : "[";
        for (size_t column = 0; column < m_columns.size(); ++column) {
            if (column > 0)
                cells += ',';
            cells += JsonQuoted(RequestText(row, static_cast<int>(column)));
        }
        cells += "]";
    }
    return cells + "]";
}
