/*
 * Shows the items of a menu in a pop-up window and reports the one chosen. Track loads the items,
 * measures them, fits the window on the screen and runs a modal loop with the pen captured; after
 * that it destroys the window and returns or posts the command. Pen and key handlers share the
 * highlight and finish through Choose or Dismiss, which set the flag the loop waits for. Measuring
 * must precede painting and hit testing, since both use the tops and heights it stores in the
 * items.
 */
#include "platform/win/controls/CPopupMenu.h"
#include "platform/win/controls/CWindowDump.h"

#include "platform/base/JsonString.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"

#include <algorithm>

namespace {
// Items are tall enough for a fingertip; the text keeps this room on each side.
constexpr LONG kItemPadding = 5;
constexpr LONG kTextIndent = 10;
constexpr LONG kSeparatorHeight = 7;
constexpr LONG kMinWidth = 60;
// Counts the terminating zero, so an item shows at most 255 characters.
constexpr int kTextCapacity = 256;
} // namespace

BOOL CPopupMenu::Track(HMENU menu, UINT flags, POINT at, HWND owner)
{
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kClassName, u"", WS_POPUP | WS_BORDER, at.x, at.y, 0, 0, owner, nullptr,
                                nullptr, nullptr);
    auto* popup = dynamic_cast<CPopupMenu*>(FromHandle(hwnd));
    if (!popup)
        return FALSE;
    popup->LoadItems(menu);
    SIZE size = popup->MeasureItems();
    POINT place = PlaceOnScreen(at, size, flags);
    SetWindowPos(hwnd, HWND_TOP, place.x, place.y, size.cx, size.cy, SWP_SHOWWINDOW);
    UINT chosen = popup->RunModal();
    DestroyWindow(hwnd);
    // 0 stands for a dismissal, so an item whose id is 0 cannot be told from one.
    if (chosen == 0)
        return FALSE;
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted, not sent: the owner handles the command from its queue, after the menu window is
    // gone. The zero high word and lParam mark it as coming from a menu. With TPM_NONOTIFY the
    // choice is reported by TRUE alone.
    if (!(flags & TPM_NONOTIFY) && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}

void CPopupMenu::LoadItems(HMENU menu)
{
    // GetMenuItemCount gives -1 for a bad menu handle; the loop then does not run and the menu
    // stays empty.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT position = static_cast<UINT>(i);
        UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        Item item;
        item.separator = (state & MF_SEPARATOR) != 0;
        // Nested pop-ups are not opened from a tracked menu: they show as grayed entries.
        item.enabled = !(state & (MF_GRAYED | MF_DISABLED | MF_POPUP)) && !item.separator;
        item.id = GetMenuItemID(menu, i);
        WCHAR text[kTextCapacity] = {};
        GetMenuStringW(menu, position, text, kTextCapacity, MF_BYPOSITION);
        item.text = WStrFromBuffer(text, kTextCapacity);
        m_items.push_back(std::move(item));
    }
}

SIZE CPopupMenu::MeasureItems()
{
    HDC hdc = GetDC(Handle());
    // Text extents depend on the selected font, so the window's own font has to be in place before
    // anything is measured.
    HGDIOBJ old = SelectObject(hdc, Font());
    TEXTMETRICW metrics;
    GetTextMetricsW(hdc, &metrics);
    LONG width = kMinWidth;
    LONG top = 0;
    for (Item& item : m_items) {
        SIZE extent;
        GetTextExtentPoint32W(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
        width = std::max(width, extent.cx + 2 * kTextIndent);
        // Tops are client coordinates running down without gaps. With a font 12 high, a text, a
        // separator and a text are 22, 7 and 22 high and start at 0, 22 and 29.
        item.top = top;
        item.height = item.separator ? kSeparatorHeight : metrics.tmHeight + 2 * kItemPadding;
        top += item.height;
    }
    SelectObject(hdc, old);
    ReleaseDC(Handle(), hdc);
    // The items fill the client area, while SetWindowPos takes the outer size, so both border
    // edges are added.
    int frame = 2 * GetSystemMetrics(SM_CXBORDER);
    return SIZE{width + frame, top + frame};
}

POINT CPopupMenu::PlaceOnScreen(POINT at, SIZE size, UINT flags)
{
    if (flags & TPM_RIGHTALIGN)
        at.x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        at.x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        at.y -= size.cy / 2;
    LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
    LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Pushes the menu back from the right and bottom edges: 80 wide at x = 200 on a screen 240
    // wide, it moves to 160. The lower bound is applied last, so a menu larger than the screen
    // keeps its top left corner visible.
    at.x = std::max<LONG>(0, std::min(at.x, screenWidth - size.cx));
    at.y = std::max<LONG>(0, std::min(at.y, screenHeight - size.cy));
    return at;
}

UINT CPopupMenu::RunModal()
{
    HWND previousFocus = GetFocus();
    // Capture brings in taps outside the window, which dismiss the menu. It has to be taken before
    // the loop starts, because the loop ends as soon as this window does not hold it.
    SetCapture(Handle());
    SetFocus(Handle());
    HWND hwnd = Handle();
    RunModalLoop([&] { return m_done || !IsWindow(hwnd) || GetCapture() != hwnd; });
    if (IsWindow(previousFocus))
        SetFocus(previousFocus);
    // When the capture was lost, nothing has been chosen and the result is that of a dismissal.
    return m_done ? m_chosen : 0;
}

LRESULT CPopupMenu::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT at = PointOf(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With the pen captured, the point can lie outside the client area and have negative
        // coordinates.
        if (!ClientRect().Contains(at)) {
            Dismiss();
            return 0;
        }
        m_penDownInside = true;
        Highlight(ItemAt(at));
        return 0;
    case WM_MOUSEMOVE:
        if (m_penDownInside)
            Highlight(ItemAt(at));
        return 0;
    case WM_LBUTTONUP:
        // Only a pen that went down on the menu chooses: the lift of the tap that opened it does not.
        if (m_penDownInside && ClientRect().Contains(at))
            Choose(ItemAt(at));
        m_penDownInside = false;
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CANCELMODE:
        Dismiss();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void CPopupMenu::OnKeyDown(UINT key)
{
    switch (key) {
    case VK_UP:
        MoveHighlight(-1);
        break;
    case VK_DOWN:
        MoveHighlight(1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        Choose(m_highlight);
        break;
    case VK_ESCAPE:
        Dismiss();
        break;
    default:
        break;
    }
}

int CPopupMenu::ItemAt(POINT at) const
{
    // Only the height is compared, so a pen that slides off sideways still highlights the row
    // beside it; callers that need the point inside test the client area themselves. Separators
    // and disabled items give -1, as empty space does.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (at.y >= m_items[i].top && at.y < m_items[i].top + m_items[i].height)
            return m_items[i].enabled ? static_cast<int>(i) : -1;
    return -1;
}

void CPopupMenu::Highlight(int index)
{
    if (index == m_highlight)
        return;
    m_highlight = index;
    // No erase is needed, since Paint fills the whole client area.
    InvalidateRect(Handle(), nullptr, FALSE);
}

void CPopupMenu::MoveHighlight(int step)
{
    int count = static_cast<int>(m_items.size());
    int index = m_highlight;
    for (int tries = 0; tries < count; ++tries) {
        // From no highlight, Down starts at the first item and Up at the last. Otherwise the index
        // wraps: item 0 of 4 going up gives (0 - 1 + 4) % 4 = 3.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        // Disabled items and separators are stepped over. The count of tries ends the search when
        // no item is enabled, and the highlight then stays as it was.
        if (m_items[index].enabled) {
            Highlight(index);
            return;
        }
    }
}

void CPopupMenu::Choose(int index)
{
    // Takes -1 from ItemAt or from an unset highlight, so Return with nothing highlighted does
    // nothing.
    if (index < 0 || index >= static_cast<int>(m_items.size()) || !m_items[index].enabled)
        return;
    m_chosen = m_items[index].id;
    m_done = true;
}

void CPopupMenu::Dismiss()
{
    m_chosen = 0;
    m_done = true;
}

void CPopupMenu::Paint(HDC hdc, const RECT& client)
{
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        RECT row{client.left, item.top, client.right, item.top + item.height};
        if (item.separator) {
            // With a height of 7 the line is one pixel high at offset 3, with three pixels free
            // above and below.
            RECT line{row.left + 2, row.top + item.height / 2, row.right - 2, row.top + item.height / 2 + 1};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        bool highlighted = static_cast<int>(i) == m_highlight;
        if (highlighted)
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(!item.enabled ? COLOR_GRAYTEXT
                                      : highlighted ? COLOR_HIGHLIGHTTEXT
                                                    : COLOR_MENUTEXT));
        RECT text{row.left + kTextIndent, row.top, row.right - kTextIndent, row.bottom};
        // Prefix characters are processed here: an "&" in the item's text underlines the character
        // after it.
        DrawTextW(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_SINGLELINE | DT_VCENTER);
    }
}

std::string CPopupMenu::DumpMembers() const
{
    const RECT client = ClientRect();
    POINT origin{0, 0};
    // Item tops are relative to the client area, so its screen origin is added to each rectangle.
    ClientToScreen(Handle(), &origin);
    std::string members = ",\"items\":[";
    bool first = true;
    for (const Item& item : m_items) {
        if (item.separator)
            continue;
        const RECT rect{origin.x + client.left, origin.y + item.top, origin.x + client.right,
                        origin.y + item.top + item.height};
        members += std::string(first ? "" : ",") + "{\"text\":" + JsonQuoted(item.text) +
                   ",\"id\":" + std::to_string(item.id) + ",\"rect\":" + CWindowDump::Rect(rect) + "}";
        // Tracked by a flag, not by the item's position, because a skipped separator may come
        // first and must not leave a leading comma.
        first = false;
    }
    return members + "]";
}
