/*
 * Runs a window modally with a message loop of its own and draws its title strip. Each message is
 * first offered to the dialog key handling and dispatched to its target only if that declines it.
 * Handlers end the loop by calling EndModal, which just stores a result and a flag that the loop
 * tests before it fetches the next message. Destroying the window is left to the caller of
 * RunModal. The flag is never cleared, so an object can be run once.
 */
#include "platform/win/controls/CModalWindow.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/controls/Controls.h"

#include <algorithm>
#include <vector>

namespace {
constexpr LONG kTitlePadding = 4;
} // namespace

int CModalWindow::RunModal(HWND owner)
{
    HWND hwnd = Handle();
    // An owner that was already disabled, for example by another modal window, is left so at the
    // end; only what was disabled here is enabled again.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    HWND previousFocus = GetFocus();
    ShowWindow(hwnd, SW_SHOW);
    SetInitialFocus();
    MSG msg;
    // A window destroyed meanwhile (with its owner) has taken this object with it: nothing of it is read
    // once its handle is gone.
    while (IsWindow(hwnd) && !m_ended) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // GetMessageW has taken WM_QUIT off the queue, so it is posted again with its exit
            // code for the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!HandleDialogKey(msg))
            DispatchMessageW(&msg);
    }
    // The owner comes before the focus: the previous focus is often inside it, and a disabled
    // window cannot take the focus.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(previousFocus))
        SetFocus(previousFocus);
    if (!IsWindow(hwnd))
        return IDCANCEL;
    // A loop left by a quit request gives IDCANCEL even where Escape would give another id, such
    // as IDNO in a yes/no box.
    return m_ended ? m_result : IDCANCEL;
}

void CModalWindow::EndModal(int result)
{
    // The window and its object live on after this call, so the handlers that led here can still
    // return through them.
    m_result = result;
    m_ended = true;
}

bool CModalWindow::HandleDialogKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || (msg.hwnd != Handle() && !IsChild(Handle(), msg.hwnd)))
        return false;
    // The window itself is not asked and counts as wanting nothing: Tab, Return and Escape work
    // even when no control has the focus.
    LRESULT wants = msg.hwnd == Handle() ? 0 : SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0);
    if (wants & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (wants & DLGC_WANTTAB)
            return false;
        MoveFocus(true, false);
        return true;
    case VK_RETURN:
        if (wants & DLGC_BUTTON) {
            // A focused push button is the one Return presses.
            SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
            return true;
        }
        OnDefault();
        return true;
    case VK_ESCAPE:
        OnCancel();
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Outside buttons the arrows belong to the focused control.
        if (wants & DLGC_WANTARROWS || !(wants & DLGC_BUTTON))
            return false;
        MoveFocus(msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN, true);
        return true;
    default:
        return false;
    }
}

void CModalWindow::MoveFocus(bool forward, bool buttonsOnly)
{
    std::vector<HWND> stops;
    // Children run from the top of the z-order down: the last made comes first.
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        bool isButton = SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON;
        // Inserting at the front turns the z-order round, so the stops are in the order in which
        // the controls were made.
        if ((style & WS_TABSTOP) && IsWindowVisible(child) && IsWindowEnabled(child) && (!buttonsOnly || isButton))
            stops.insert(stops.begin(), child);
    }
    if (stops.empty())
        return;
    HWND focus = GetFocus();
    auto at = std::find(stops.begin(), stops.end(), focus);
    size_t index = 0;
    if (at != stops.end()) {
        size_t current = static_cast<size_t>(at - stops.begin());
        // Wraps at both ends. Going back from stop 0 of 3 gives (0 + 3 - 1) % 3 = 2; adding the
        // size first keeps the unsigned value from dropping below zero. A focus outside the list
        // goes to stop 0.
        index = forward ? (current + 1) % stops.size() : (current + stops.size() - 1) % stops.size();
    }
    SetFocus(stops[index]);
}

LRESULT CModalWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A control sends its handle in lParam; commands from menus carry 0 there and are ignored.
        if (lParam)
            OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CLOSE:
    case WM_CANCELMODE:
        // Default handling of WM_CLOSE would destroy the window under the running loop; the cancel
        // command ends the loop instead.
        OnCancel();
        return 0;
    case WM_KEYDOWN:
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

LONG CModalWindow::TitleHeight() const
{
    // Layout and painting both take the height from here, so content placed below it stays clear
    // of the strip.
    return FontHeight() + 2 * kTitlePadding;
}

HWND CModalWindow::AddChild(const WCHAR* cls, const WCHAR* text, DWORD style, const RECT& at, int id)
{
    HWND child = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.Width(), at.Height(),
                                 Handle(), reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (child)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    return child;
}

void CModalWindow::Paint(HDC hdc, const RECT& client)
{
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT title{client.left, client.top, client.right, client.top + TitleHeight()};
    FillRect(hdc, &title, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    WString caption = GetWindowTextString(Handle());
    RECT text{title.left + kTitlePadding, title.top, title.right - kTitlePadding, title.bottom};
    DrawTextW(hdc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // PaintContent inherits this colour, the transparent background mode and the filled
    // background.
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    PaintContent(hdc, client);
}
