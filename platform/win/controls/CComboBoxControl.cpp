/*
 * Runs a drop-down selection field that owns its items and shows them in a separate list box
 * window existing only while the drop-down is open. Window messages edit the items, move the
 * selection or resize the window, while taps and keys go through Open and Close, which copy the
 * items into the list and read the choice back. m_list doubles as the open flag, and the field's
 * text is stored apart from the selected index. Field height derives from m_itemHeight, so a
 * change of either height must split the total between field and list again.
 */
#include "platform/win/controls/CComboBoxControl.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/Controls.h"

#include <algorithm>

namespace {
// Measured from the client area's left edge; Paint subtracts the 2 pixels at which the field
// itself already starts.
constexpr LONG kTextInset = 3;
constexpr UINT kF4 = 0x73;
} // namespace

LRESULT CComboBoxControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= CB_ADDSTRING && message <= CB_GETDROPPEDSTATE)
        return OnComboMessage(message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        OnCreate(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    case WM_SIZE:
        TakeHeight(HIWORD(static_cast<uintptr_t>(lParam)));
        return 0;
    case WM_SETFONT:
        // The font must be stored first, because UpdateMetrics measures whatever Font() returns.
        Default(message, wParam, lParam);
        UpdateMetrics();
        return 0;
    case WM_SETTEXT:
        // Only the shown text changes here; m_selection stays, which is why SetSelection compares
        // the text as well as the index.
        m_fieldText = lParam ? WString(reinterpret_cast<const WCHAR*>(lParam)) : WString();
        InvalidateRect(Handle(), nullptr, FALSE);
        return TRUE;
    case WM_GETTEXT:
        return wParam && lParam ? static_cast<LRESULT>(WStrCopy(reinterpret_cast<WCHAR*>(lParam), wParam, m_fieldText))
                                : 0;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_fieldText.size());
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (IsEnabled()) {
            SetFocus(Handle());
            IsOpen() ? Close(false) : Open();
        }
        return 0;
    case WM_COMMAND:
        // The test of m_list keeps a command with a null lParam, such as one from a menu, from
        // matching while no list exists.
        if (reinterpret_cast<HWND>(lParam) == m_list && m_list) {
            if (HIWORD(wParam) == LBN_DBLCLK)
                Close(true);
            else if (HIWORD(wParam) == LBN_SELCANCEL)
                Close(false);
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // While the list is open, Return and Escape must arrive here instead of pressing a
        // dialog's default or cancel button.
        return DLGC_WANTARROWS | (IsOpen() ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        if (!m_focused && IsOpen())
            Close(false);
        InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    case WM_CTLCOLORLISTBOX:
        // The drop-down list is a part of the combo box, so its colours are those the combo box's
        // parent gives the combo box itself.
        if (m_list && reinterpret_cast<HWND>(lParam) == m_list && Parent())
            return SendMessageW(Parent(), message, wParam, lParam);
        return Default(message, wParam, lParam);
    case WM_DESTROY:
        if (m_list)
            DestroyWindow(m_list);
        m_list = nullptr;
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

LRESULT CComboBoxControl::OnComboMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Narrowing to int turns a WPARAM of -1 back into -1, which CB_GETITEMHEIGHT and
    // CB_SETITEMHEIGHT use for the field.
    int index = static_cast<int>(static_cast<intptr_t>(wParam));
    auto text = [lParam] { return lParam ? WStringView(reinterpret_cast<const WCHAR*>(lParam)) : WStringView(); };
    switch (message) {
    case CB_ADDSTRING: {
        int at = m_items.Add(text(), (Style() & CBS_SORT) != 0);
        // A sorted item can land before the selected one: with selection 2 and a new item at 1,
        // the selection becomes 3 and still means the same item.
        if (m_selection >= at)
            ++m_selection;
        return at;
    }
    case CB_INSERTSTRING: {
        int at = m_items.Insert(index, text());
        if (at >= 0 && m_selection >= at)
            ++m_selection;
        return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING:
        if (!m_items.Remove(index))
            return CB_ERR;
        // Deleting the selected item leaves nothing selected; deleting an earlier one shifts the
        // index, so selection 4 becomes 3 when item 2 goes.
        if (m_selection == index)
            SetSelection(-1, false);
        else if (m_selection > index)
            --m_selection;
        return m_items.Count();
    case CB_RESETCONTENT:
        m_items.Clear();
        SetSelection(-1, false);
        return 0;
    case CB_GETCOUNT:
        return m_items.Count();
    case CB_GETCURSEL:
        return m_selection;
    case CB_SETCURSEL:
        // An index that is not valid, -1 included, clears the selection and is answered with
        // CB_ERR. The parent gets no CBN_SELCHANGE for a selection set by message.
        SetSelection(m_items.IsValid(index) ? index : -1, false);
        return m_items.IsValid(index) ? index : CB_ERR;
    case CB_GETLBTEXT:
        return m_items.CopyText(index, lParam);
    case CB_GETLBTEXTLEN:
        return m_items.IsValid(index) ? static_cast<LRESULT>(m_items.Text(index).size()) : CB_ERR;
    case CB_FINDSTRING:
        return m_items.FindPrefix(index, text());
    case CB_SELECTSTRING: {
        int found = m_items.FindPrefix(index, text());
        if (found >= 0)
            SetSelection(found, false);
        return found;
    }
    case CB_GETITEMDATA:
        return m_items.IsValid(index) ? m_items.Data(index) : CB_ERR;
    case CB_SETITEMDATA:
        return m_items.SetData(index, lParam) ? TRUE : CB_ERR;
    case CB_SHOWDROPDOWN:
        if (wParam && !IsOpen())
            Open();
        else if (!wParam && IsOpen())
            Close(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return IsOpen() ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
        return index == -1 ? FieldHeight() : m_itemHeight;
    case CB_SETITEMHEIGHT: {
        LONG height = static_cast<LONG>(lParam);
        if (height <= 0)
            return CB_ERR;
        // The total is taken before m_itemHeight changes, since FieldHeight depends on it. With
        // items of 14 and a list of 100 the total is 120; an item height of 20 makes the field 26
        // and leaves the list 94. For index -1 the padding is taken off first, so a field height
        // of 20 gives items of 14.
        LONG total = FieldHeight() + m_listHeight;
        m_itemHeight = index == -1 ? std::max<LONG>(1, height - 2 * kFieldPadding) : height;
        TakeHeight(total);
        return 0;
    }
    default:
        return 0;
    }
}

void CComboBoxControl::OnCreate(const CREATESTRUCTW& create)
{
    m_fieldText = create.lpszName ? WString(create.lpszName) : WString();
    // The field's height must be known before the creation height can be split: with a font height
    // of 13 the field is 21, and a window created 120 high keeps 99 for the list.
    UpdateMetrics();
    TakeHeight(create.cy);
}

void CComboBoxControl::UpdateMetrics()
{
    LONG total = FieldHeight() + m_listHeight;
    m_itemHeight = FontHeight() + 2;
    TakeHeight(total);
}

void CComboBoxControl::TakeHeight(LONG height)
{
    // SetWindowPos below sends WM_SIZE back into this method; without the flag the field's own
    // height would be taken as a new total.
    if (m_resizing)
        return;
    RECT window;
    GetWindowRect(Handle(), &window);
    // A height equal to the field's says nothing about the list, so its height is kept. With a
    // field of 20, a resize to 150 gives the list 130, and one to 10 gives it 0.
    if (height != FieldHeight())
        m_listHeight = std::max<LONG>(0, height - FieldHeight());
    if (window.Height() == FieldHeight())
        return;
    m_resizing = true;
    SetWindowPos(Handle(), nullptr, 0, 0, window.Width(), FieldHeight(), SWP_NOMOVE | SWP_NOZORDER);
    m_resizing = false;
}

void CComboBoxControl::SetSelection(int index, bool notify)
{
    // Selecting the current item again still restores its text if WM_SETTEXT replaced it, but
    // sends no notification, as the index did not change.
    if (index == m_selection && (index < 0 || m_fieldText == m_items.Text(index)))
        return;
    bool changed = index != m_selection;
    m_selection = index;
    m_fieldText = m_items.Text(index);
    InvalidateRect(Handle(), nullptr, FALSE);
    if (notify && changed)
        NotifyCommand(CBN_SELCHANGE);
}

RECT CComboBoxControl::ListPlacement(int visibleItems) const
{
    RECT field;
    GetWindowRect(Handle(), &field);
    LONG frame = 2 * GetSystemMetrics(SM_CXBORDER);
    LONG height = visibleItems * m_itemHeight + frame;
    LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Screen coordinates. With a field from 200 to 220, a list 72 high and a screen of 240, below
    // would end at 292, so the list starts at 128. If neither side has room, it goes below.
    LONG top = field.bottom + height <= screenHeight || field.top - height < 0 ? field.bottom : field.top - height;
    return RECT{field.left, top, field.right, top + height};
}

void CComboBoxControl::Open()
{
    // Sent before the items are counted and copied, so the parent can still fill the combo box in
    // its handler.
    NotifyCommand(CBN_DROPDOWN);
    // m_itemHeight is at least 1, so the division is defined. A list height of 99 with items of 14
    // fits 7 rows; 3 items shrink it to 3, and an empty list still gets 1.
    int fitting = static_cast<int>(std::max<LONG>(1, m_listHeight / m_itemHeight));
    int visible = std::max(1, std::min(fitting, m_items.Count()));
    RECT place = ListPlacement(visible);
    DWORD style = WS_POPUP | WS_BORDER | LBS_COMBOBOX;
    m_list = CreateWindowExW(WS_EX_TOPMOST, WC_LISTBOXW, u"", style, place.left, place.top, place.Width(),
                             place.Height(), Handle(), nullptr, nullptr, nullptr);
    if (!m_list)
        return;
    SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    SendMessageW(m_list, LB_SETITEMHEIGHT, 0, m_itemHeight);
    for (int i = 0; i < m_items.Count(); ++i)
        SendMessageW(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_items.Text(i).c_str()));
    SendMessageW(m_list, LB_SETCURSEL, static_cast<WPARAM>(m_selection), 0);
    // Shown without activation, so the focus stays on the combo box; losing it would close the
    // list at once.
    ShowWindow(m_list, SW_SHOWNA);
    // With the capture, the list also receives taps outside its own window.
    SetCapture(m_list);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CComboBoxControl::Close(bool choose)
{
    HWND list = m_list;
    if (!list)
        return;
    // The choice is read while the list exists, and m_list is cleared before the window is
    // destroyed, so a nested call to Close during destruction returns at once. The parent sees
    // CBN_CLOSEUP before any CBN_SELCHANGE.
    int chosen = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    m_list = nullptr;
    DestroyWindow(list);
    InvalidateRect(Handle(), nullptr, FALSE);
    NotifyCommand(CBN_CLOSEUP);
    if (choose && chosen >= 0)
        SetSelection(chosen, true);
}

void CComboBoxControl::OnKeyDown(UINT key)
{
    if (IsOpen()) {
        if (key == VK_RETURN)
            Close(true);
        else if (key == VK_ESCAPE || key == kF4)
            Close(false);
        else
            SendMessageW(m_list, WM_KEYDOWN, key, 0);
        return;
    }
    if (key == kF4 || key == VK_SPACE)
        Open();
    else if (key == VK_UP && m_selection > 0)
        SetSelection(m_selection - 1, true);
    else if (key == VK_DOWN && m_selection + 1 < m_items.Count())
        SetSelection(m_selection + 1, true);
    else if (key == VK_HOME && m_items.Count() > 0)
        SetSelection(0, true);
    else if (key == VK_END && m_items.Count() > 0)
        SetSelection(m_items.Count() - 1, true);
}

void CComboBoxControl::Paint(HDC hdc, const RECT& client)
{
    HBRUSH background = ParentColors(hdc, WM_CTLCOLOREDIT);
    // Read after ParentColors, because the parent sets the text colour on this device context.
    COLORREF text = GetTextColor(hdc);
    FillRect(hdc, &client, background);
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT edges[] = {{client.left, client.top, client.right, client.top + 1},
                    {client.left, client.bottom - 1, client.right, client.bottom},
                    {client.left, client.top, client.left + 1, client.bottom},
                    {client.right - 1, client.top, client.right, client.bottom}};
    for (const RECT& edge : edges)
        FillRect(hdc, &edge, frame);
    LONG buttonWidth = GetSystemMetrics(SM_CXVSCROLL);
    RECT button{client.right - 1 - buttonWidth, client.top + 1, client.right - 1, client.bottom - 1};
    DrawFrameControl(hdc, &button, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (IsOpen() ? DFCS_PUSHED : 0) | (IsEnabled() ? 0 : DFCS_INACTIVE));
    // For a client area 100 wide and a button 16 wide, the button spans 83 to 99 and the field 2
    // to 82.
    RECT field{client.left + 2, client.top + 2, button.left - 1, client.bottom - 2};
    if (m_focused) {
        FillRect(hdc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    SetBkMode(hdc, TRANSPARENT);
    // The disabled grey wins over both the parent's colour and the highlight colour.
    SetTextColor(hdc, IsEnabled() ? text : GetSysColor(COLOR_GRAYTEXT));
    RECT area{field.left + kTextInset - 2, field.top, field.right, field.bottom};
    DrawTextW(hdc, m_fieldText.c_str(), static_cast<int>(m_fieldText.size()), &area,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
