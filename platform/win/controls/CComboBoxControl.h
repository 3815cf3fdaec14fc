#pragma once

#include "platform/win/controls/CControlWindow.h"
#include "platform/win/controls/CItemList.h"

// The "COMBOBOX" class in its drop-down forms: a field showing the selected item, with a button that
// opens the list of items below it (above it when the screen has no room below). The window's height
// as given at creation or by a later resize includes the drop-down list: the window itself keeps the
// field's height and the rest goes to the list, which shows as many whole items as fit (at least one).
//
// A tap on the field opens the list; a tap on an item chooses it and closes the list, a tap anywhere
// else closes it without a change. Up and Down change the selection while the list is closed; F4 or
// Space open it, and then Up, Down, Return and Escape work in it. A change of the selection by the
// user is reported to the parent as CBN_SELCHANGE; opening and closing as CBN_DROPDOWN and
// CBN_CLOSEUP. With CBS_SORT the items are kept in alphabetical order, regardless of case.
//
// The field shows the selection and takes no typing: adapter names and file types are chosen, not
// written.
class CComboBoxControl : public CControlWindow {
public:
    explicit CComboBoxControl(HWND hwnd) : CControlWindow(hwnd) {}

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    LRESULT OnComboMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate(const CREATESTRUCTW& create);
    void UpdateMetrics();
    // Takes a new window height as field plus list, and gives the window back the field's height.
    void TakeHeight(LONG height);
    LONG FieldHeight() const { return m_itemHeight + 2 * kFieldPadding; }

    void SetSelection(int index, bool notify);
    bool IsOpen() const { return m_list != nullptr; }
    void Open();
    void Close(bool choose);
    RECT ListPlacement(int visibleItems) const;
    void OnKeyDown(UINT key);

    static constexpr LONG kFieldPadding = 3;

    CItemList m_items;
    int m_selection = -1;
    WString m_fieldText;
    LONG m_itemHeight = 1;
    LONG m_listHeight = 0;
    bool m_resizing = false;
    bool m_focused = false;
    HWND m_list = nullptr;
};
