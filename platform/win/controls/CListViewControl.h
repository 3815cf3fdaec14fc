#pragma once

#include "platform/win/controls/CControlWindow.h"
#include "platform/win/controls/CScrollBar.h"
#include "platform/win/controls/CommCtrl.h"

#include <array>
#include <vector>

// The "SysListView32" class in report view with owner data: the list keeps no cells, only its
// columns and its row count, and asks its owner for the text of each cell it paints (LVN_GETDISPINFOW).
// Only the rows and columns that can be seen are asked for, so a list of a million rows costs what a
// screenful costs.
//
// A paint goes through the custom-draw stages the owner asks for: CDDS_PREPAINT for the whole list;
// with CDRF_NOTIFYITEMDRAW, CDDS_ITEMPREPAINT for each visible row; with CDRF_NOTIFYSUBITEMDRAW,
// CDDS_ITEMPREPAINT | CDDS_SUBITEM for each visible cell of that row, after which the cell's text is
// asked for and drawn in the colours and inside the (possibly narrowed) rectangle the owner left in
// the record. CDRF_SKIPDEFAULT leaves the drawing to the owner.
//
// A header row shows the column titles. Scroll bars appear when the rows or the columns do not fit and
// work with the pen (arrows, track, thumb); the arrow keys, Page Up, Page Down, Home and End scroll
// too. A tap sends NM_CLICK with the row under the pen, -1 on empty space, when the pen is lifted.
//
// The cell texts are outside input (network names are what anyone nearby broadcasts): they are drawn
// on one line, without prefix characters, cut to the cell, and control characters are shown as U+FFFD.
class CListViewControl : public CControlWindow {
public:
    explicit CListViewControl(HWND hwnd);

    // The longest cell text asked for, the terminating zero included.
    static constexpr int kTextCapacity = 260;

    // The row count, the first visible row, the header and row heights, the column widths and the
    // texts of the rows a page shows.
    std::string DumpMembers() const override;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    struct Column {
        int width = 0;
        int format = LVCFMT_LEFT;
        WString text;
    };

    // Where the pen went down and what it holds until it is lifted.
    enum class PenHold { None, Rows, VerticalBar, HorizontalBar };

    LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT InsertColumn(int index, const LVCOLUMNW* column);
    LRESULT SetColumn(int index, const LVCOLUMNW* column);
    LRESULT GetColumn(int index, LVCOLUMNW* column) const;
    LRESULT DeleteColumn(int index);
    LRESULT SetColumnWidth(int index, int width);
    void SetItemCount(int count);
    void UpdateMetrics();
    bool ItemRect(int item, int subItem, LONG part, RECT* rect) const;
    int HitTest(LVHITTESTINFO* info) const;
    void EnsureVisible(int item, bool partialOk);

    // Recomputes the header, rows and scroll bar areas for the client size, the columns and the row
    // count, and keeps the scroll position inside the new range.
    void Relayout();
    LONG ContentWidth() const;
    int RowsPerPage() const;
    int MaxTopRow() const;
    LONG MaxScrollX() const;
    void ScrollTo(int64_t topRow, LONG scrollX);
    void ScrollVertically(UINT code);
    void ScrollHorizontally(UINT code);
    LONG ColumnLeft(int index) const;
    int ColumnAt(LONG x) const;
    int RowAt(POINT at) const;

    void OnPenDown(POINT at) override;
    void OnPenMove(POINT at) override;
    void OnPenUp(POINT at) override;
    void OnCaptureLost() override { EndPenHold(); }
    void OnRepeat();
    void RepeatHeldPart();
    void EndPenHold();
    void OnKeyDown(UINT key);
    void SendClick();

    void PaintHeader(HDC hdc) const;
    void PaintRows(HDC hdc, const RECT& clip, bool notifyItems);
    void PaintCell(HDC hdc, int row, int column, const RECT& cell, bool notifyCell, COLORREF text, COLORREF back);
    void DrawCellText(HDC hdc, int row, int column, RECT area, COLORREF text, COLORREF back);
    WString RequestText(int row, int column) const;
    std::string DumpCells() const;
    LRESULT SendCustomDraw(NMLVCUSTOMDRAW& draw, DWORD stage, HDC hdc, const RECT& rect, int row, int subItem);

    std::vector<Column> m_columns;
    int m_itemCount = 0;
    DWORD m_exStyle = 0;
    LONG m_rowHeight = 0;
    LONG m_headerHeight = 0;
    int m_topRow = 0;
    LONG m_scrollX = 0;
    RECT m_headerArea;
    RECT m_rowsArea;
    CScrollBar m_verticalBar{CScrollBar::Orientation::Vertical};
    CScrollBar m_horizontalBar{CScrollBar::Orientation::Horizontal};

    PenHold m_hold = PenHold::None;
    CScrollBar::Part m_heldPart = CScrollBar::Part::None;
    POINT m_penDownAt;
    POINT m_penAt;
    int m_tappedRow = -1;
    int m_tappedColumn = 0;

    // Lent to the owner for each cell text it is asked for.
    mutable std::array<WCHAR, kTextCapacity> m_textBuffer{};
};
