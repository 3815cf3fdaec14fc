#pragma once

#include "platform/win/controls/CControlWindow.h"
#include "platform/win/controls/CItemList.h"
#include "platform/win/controls/CScrollBar.h"

// The "LISTBOX" class: a column of strings with one selected, sorted with LBS_SORT, with a vertical
// scroll bar when they do not fit. A tap selects the item under the pen (the pen may slide to another
// one), a double tap reports LBN_DBLCLK, and Up, Down, Page Up, Page Down, Home and End move the
// selection; with LBS_NOTIFY each change is reported as LBN_SELCHANGE. Texts are drawn on one line,
// without prefix characters.
class CListBoxControl : public CControlWindow {
public:
    explicit CListBoxControl(HWND hwnd);

    LONG ItemHeight() const { return m_itemHeight; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    bool IsDropDown() const;
    void UpdateMetrics();
    void Relayout();
    int RowsPerPage() const;
    int ItemAt(POINT at) const;
    void ScrollTo(int top);
    // Selects the item and brings it into view; reports the change when notify is set.
    void Select(int index, bool notify);
    void EnsureVisible(int index);

    void OnPenDown(POINT at) override;
    void OnPenDoubleTap(POINT at) override;
    void OnPenMove(POINT at) override;
    void OnPenUp(POINT at) override;
    void OnCaptureLost() override;
    void OnKeyDown(UINT key);

    CItemList m_items;
    int m_selection = -1;
    int m_top = 0;
    LONG m_itemHeight = 1;
    RECT m_itemsArea;
    CScrollBar m_bar{CScrollBar::Orientation::Vertical};
    bool m_tracking = false;
    bool m_draggingThumb = false;
};
