/*
 * Shows and drives rows of equal height, either as a list box of its own or as the dropped part of
 * a combo box. A change of rows, height, font or size ends in Relayout, which divides the client
 * area between rows and scroll bar, pulls m_top back into range and repaints. The user's choices
 * go through Select and scrolling through ScrollTo. Pen input is taken by DispatchPen ahead of the
 * switch; m_tracking and m_draggingThumb carry a stroke's meaning from pen down to pen up.
 */
#include "platform/win/controls/CListBoxControl.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/Controls.h"

#include <algorithm>

namespace {
// Room above and below an item's text, and left of it.
constexpr LONG kItemPadding = 3;
constexpr LONG kTextInset = 3;
} // namespace

CListBoxControl::CListBoxControl(HWND hwnd) : CControlWindow(hwnd)
{
    UpdateMetrics();
}

LRESULT CListBoxControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read as signed so that -1 keeps its meaning: append for LB_INSERTSTRING, search from the
    // start for LB_FINDSTRING.
    int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto text = [lParam] { return lParam ? WStringView(reinterpret_cast<const WCHAR*>(lParam)) : WStringView(); };
    if (DispatchPen(message, lParam))
        return 0;
    switch (message) {
    case LB_ADDSTRING: {
        int at = m_items.Add(text(), (Style() & LBS_SORT) != 0);
        // Keeps the same string selected: with row 2 selected, a string placed at 1 moves the
        // selection to 3. No selection, -1, stays as it is.
        if (m_selection >= at)
            ++m_selection;
        Relayout();
        return at;
    }
    case LB_INSERTSTRING: {
        int at = m_items.Insert(index, text());
        // A refused insert gives -1, which would otherwise turn "no selection" into row 0.
        if (at >= 0 && m_selection >= at)
            ++m_selection;
        Relayout();
        return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING:
        if (!m_items.Remove(index))
            return LB_ERR;
        // Deleting the selected row clears the selection; deleting row 1 with row 4 selected
        // leaves 3.
        m_selection = m_selection == index ? -1 : m_selection - (m_selection > index ? 1 : 0);
        Relayout();
        return m_items.Count();
    case LB_RESETCONTENT:
        m_items.Clear();
        m_selection = -1;
        m_top = 0;
        Relayout();
        return 0;
    case LB_GETCOUNT:
        return m_items.Count();
    case LB_GETCURSEL:
        return m_selection;
    case LB_SETCURSEL:
        // An invalid index clears the selection. The parent is not told, as the change comes from
        // the program.
        Select(m_items.IsValid(index) ? index : -1, false);
        return m_items.IsValid(index) ? index : LB_ERR;
    case LB_GETTEXT:
        return m_items.CopyText(index, lParam);
    case LB_GETTEXTLEN:
        return m_items.IsValid(index) ? static_cast<LRESULT>(m_items.Text(index).size()) : LB_ERR;
    case LB_FINDSTRING:
        return m_items.FindPrefix(index, text());
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        ScrollTo(index);
        return 0;
    case LB_GETITEMHEIGHT:
        return m_itemHeight;
    case LB_SETITEMHEIGHT:
        m_itemHeight = std::max<LONG>(1, static_cast<LONG>(lParam));
        Relayout();
        return 0;
    case WM_SETFONT:
        Default(message, wParam, lParam);
        // Default takes the font first, since the row height is measured from it. This replaces a
        // height set with LB_SETITEMHEIGHT.
        UpdateMetrics();
        return 0;
    case WM_SIZE:
        Relayout();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return Default(message, wParam, lParam);
    }
}

bool CListBoxControl::IsDropDown() const
{
    return (Style() & LBS_COMBOBOX) != 0;
}

void CListBoxControl::UpdateMetrics()
{
    LONG textHeight = FontHeight();
    // At least 1, because RowsPerPage and ItemAt divide by it.
    m_itemHeight = std::max<LONG>(1, textHeight + 2 * kItemPadding);
    Relayout();
}

void CListBoxControl::Relayout()
{
    RECT client = ClientRect();
    LONG bar = GetSystemMetrics(SM_CXVSCROLL);
    bool scrolls = static_cast<int64_t>(m_items.Count()) * m_itemHeight > client.Height();
    // Must be set before RowsPerPage is called below. Ten rows of 18 in a height of 100 need the
    // bar, five whole rows fit, and m_top can be at most 5.
    m_itemsArea = RECT{client.left, client.top, client.right - (scrolls ? bar : 0), client.bottom};
    m_bar.SetArea(scrolls ? RECT{m_itemsArea.right, client.top, client.right, client.bottom} : RECT{});
    m_top = std::clamp(m_top, 0, std::max(0, m_items.Count() - RowsPerPage()));
    m_bar.SetRange(m_items.Count(), RowsPerPage(), m_top);
    InvalidateRect(Handle(), nullptr, FALSE);
}

int CListBoxControl::RowsPerPage() const
{
    return std::max<int>(1, m_itemsArea.Height() / m_itemHeight);
}

int CListBoxControl::ItemAt(POINT at) const
{
    if (!m_itemsArea.Contains(at))
        return -1;
    int index = m_top + static_cast<int>((at.y - m_itemsArea.top) / m_itemHeight);
    return m_items.IsValid(index) ? index : -1;
}

void CListBoxControl::ScrollTo(int top)
{
    top = std::clamp(top, 0, std::max(0, m_items.Count() - RowsPerPage()));
    if (top == m_top)
        return;
    m_top = top;
    m_bar.SetRange(m_items.Count(), RowsPerPage(), m_top);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CListBoxControl::EnsureVisible(int index)
{
    if (index < 0)
        return;
    if (index < m_top)
        ScrollTo(index);
    else if (index >= m_top + RowsPerPage())
        ScrollTo(index - RowsPerPage() + 1);
}

void CListBoxControl::Select(int index, bool notify)
{
    // Done before the test for a change, so choosing the current row again still scrolls it into
    // view.
    EnsureVisible(index);
    if (index == m_selection)
        return;
    m_selection = index;
    InvalidateRect(Handle(), nullptr, FALSE);
    if (notify && (Style() & LBS_NOTIFY))
        NotifyCommand(LBN_SELCHANGE);
}

void CListBoxControl::OnPenDown(POINT at)
{
    // For a dropped list, a tap outside it means that the user gives up the choice.
    if (IsDropDown() && !ClientRect().Contains(at)) {
        NotifyCommand(LBN_SELCANCEL);
        return;
    }
    // A dropped list leaves the focus where it was.
    if (!IsDropDown())
        SetFocus(Handle());
    switch (m_bar.HitTest(at)) {
    case CScrollBar::Part::None:
        break;
    case CScrollBar::Part::Thumb:
        m_bar.BeginDrag(at);
        m_draggingThumb = true;
        SetCapture(Handle());
        return;
    case CScrollBar::Part::LineBack:
        ScrollTo(m_top - 1);
        return;
    case CScrollBar::Part::LineForward:
        ScrollTo(m_top + 1);
        return;
    case CScrollBar::Part::PageBack:
        ScrollTo(m_top - RowsPerPage());
        return;
    case CScrollBar::Part::PageForward:
        ScrollTo(m_top + RowsPerPage());
        return;
    }
    // Set just for a stroke that begins outside the scroll bar, so that moving the pen later
    // selects rows and lifting it can choose one.
    m_tracking = true;
    if (!IsDropDown())
        SetCapture(Handle());
    int index = ItemAt(at);
    // A dropped list marks the row without telling its parent; the choice is reported when the pen
    // is lifted.
    if (index >= 0)
        Select(index, !IsDropDown());
}

void CListBoxControl::OnPenDoubleTap(POINT at)
{
    if (!IsDropDown() && ItemAt(at) >= 0 && (Style() & LBS_NOTIFY))
        NotifyCommand(LBN_DBLCLK);
}

void CListBoxControl::OnCaptureLost()
{
    // The stroke will get no ordinary end, so later pen moves must neither select nor scroll.
    m_tracking = false;
    m_draggingThumb = false;
}

void CListBoxControl::OnPenMove(POINT at)
{
    if (m_draggingThumb) {
        ScrollTo(static_cast<int>(m_bar.DragTo(at)));
        return;
    }
    int index = ItemAt(at);
    if (m_tracking && index >= 0)
        Select(index, !IsDropDown());
}

void CListBoxControl::OnPenUp(POINT at)
{
    // Saved before the flags are cleared: a dropped list takes the row under the pen only if the
    // stroke began on the rows, not after a drag of the thumb.
    bool wasTracking = m_tracking;
    m_tracking = false;
    m_draggingThumb = false;
    if (!IsDropDown()) {
        if (GetCapture() == Handle())
            ReleaseCapture();
        return;
    }
    int index = ItemAt(at);
    if (wasTracking && index >= 0) {
        Select(index, false);
        // Tells the parent that the choice is final, whether or not the style has LBS_NOTIFY.
        NotifyCommand(LBN_DBLCLK);
    }
}

void CListBoxControl::OnKeyDown(UINT key)
{
    int last = m_items.Count() - 1;
    if (last < 0)
        return;
    int page = RowsPerPage();
    // This may be -1. Up, Down and Page Up then lead to row 0, while Page Down counts from row 0
    // and goes one page on, or to the last row if that is nearer.
    int index = m_selection;
    switch (key) {
    case VK_UP:
        index = std::max(0, index - 1);
        break;
    case VK_DOWN:
        index = std::min(last, index + 1);
        break;
    case VK_PRIOR:
        index = std::max(0, index - page);
        break;
    case VK_NEXT:
        index = std::min(last, std::max(0, index) + page);
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = last;
        break;
    default:
        return;
    }
    Select(index, true);
}

void CListBoxControl::Paint(HDC hdc, const RECT& client)
{
    HBRUSH background = ParentColors(hdc, WM_CTLCOLORLISTBOX);
    // Kept because the loop changes the text colour for the selected row and must return to the
    // parent's choice.
    COLORREF text = GetTextColor(hdc);
    FillRect(hdc, &client, background);
    // Painted before clipping to the rows' area, which leaves the bar out.
    m_bar.Paint(hdc);
    IntersectClipRect(hdc, m_itemsArea.left, m_itemsArea.top, m_itemsArea.right, m_itemsArea.bottom);
    SetBkMode(hdc, TRANSPARENT);
    // Whole rows only, so a strip too low for another row stays background.
    int end = std::min(m_items.Count(), m_top + RowsPerPage());
    for (int index = m_top; index < end; ++index) {
        LONG top = m_itemsArea.top + static_cast<LONG>(index - m_top) * m_itemHeight;
        // The bottom is limited for an area lower than a single row.
        RECT row{m_itemsArea.left, top, m_itemsArea.right, std::min(top + m_itemHeight, m_itemsArea.bottom)};
        bool selected = index == m_selection;
        if (selected)
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        const WString& label = m_items.Text(index);
        RECT area{row.left + kTextInset, row.top, row.right - kTextInset, row.bottom};
        DrawTextW(hdc, label.c_str(), static_cast<int>(label.size()), &area,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}
