/*
 * Edits one line of text without keeping a copy of it: handlers read the text back from the
 * window, change it and store it through Replace, which also repaints and tells the parent.
 * m_caret counts the characters before the caret and is clamped to the text's length where it
 * serves as an index. Paint brings m_scroll up to date, and CaretFromX reads the same m_scroll, so
 * a tap is measured against the text as last drawn.
 */
#include "platform/win/controls/CEditControl.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/controls/Controls.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr LONG kTextInset = 2;
} // namespace

LRESULT CEditControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        // The text has to be stored first, since the caret goes to the end of the new one.
        LRESULT result = Default(message, wParam, lParam);
        m_caret = Text().size();
        return result;
    }
    case WM_CHAR:
        Insert(static_cast<WCHAR>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(Handle());
        MoveCaret(CaretFromX(PointOf(lParam).x));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_LIMITTEXT:
        // Zero restores the starting limit. Insert alone checks it, so WM_SETTEXT can still store
        // a longer text.
        m_limit = wParam ? static_cast<size_t>(wParam) : 30000;
        return 0;
    case EM_SETSEL: {
        intptr_t end = static_cast<intptr_t>(lParam);
        size_t length = Text().size();
        MoveCaret(end < 0 ? length : std::min(length, static_cast<size_t>(end)));
        return 0;
    }
    case EM_GETSEL:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_caret), static_cast<WORD>(m_caret)));
    default:
        return Default(message, wParam, lParam);
    }
}

void CEditControl::Replace(const WString& text, size_t caret)
{
    // Stored directly rather than by sending WM_SETTEXT, which would come back to OnMessage and
    // move the caret to the end.
    DefWindowProcW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    m_caret = std::min(caret, text.size());
    InvalidateRect(Handle(), nullptr, FALSE);
    NotifyCommand(EN_CHANGE);
}

void CEditControl::Insert(WCHAR c)
{
    // Backspace, Tab and Return also arrive as WM_CHAR and stop here; OnKeyDown does the erasing.
    if (c < 0x20 || c == 0x7F || !IsEnabled())
        return;
    WString text = Text();
    if (text.size() >= m_limit)
        return;
    text.insert(std::min(m_caret, text.size()), 1, c);
    Replace(text, m_caret + 1);
}

void CEditControl::OnKeyDown(UINT key)
{
    WString text = Text();
    size_t caret = std::min(m_caret, text.size());
    switch (key) {
    case VK_BACK:
        if (caret > 0)
            Replace(text.erase(caret - 1, 1), caret - 1);
        break;
    case VK_DELETE:
        if (caret < text.size())
            Replace(text.erase(caret, 1), caret);
        break;
    case VK_LEFT:
        MoveCaret(caret > 0 ? caret - 1 : 0);
        break;
    case VK_RIGHT:
        MoveCaret(std::min(text.size(), caret + 1));
        break;
    case VK_HOME:
        MoveCaret(0);
        break;
    case VK_END:
        MoveCaret(text.size());
        break;
    default:
        break;
    }
}

void CEditControl::MoveCaret(size_t caret)
{
    if (caret == m_caret)
        return;
    m_caret = caret;
    InvalidateRect(Handle(), nullptr, FALSE);
}

LONG CEditControl::TextWidth(HDC hdc, WStringView text) const
{
    SIZE extent{};
    GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

size_t CEditControl::CaretFromX(LONG x) const
{
    WString text = Text();
    HDC hdc = GetDC(Handle());
    HGDIOBJ old = SelectObject(hdc, Font());
    // Undoes the shift Paint applies. With prefix widths 0, 8 and 16 and a target of 11 the
    // distances are 11, 3 and 5, so the caret goes after the first character; a tie keeps the
    // earlier place.
    LONG target = x - kTextInset + m_scroll;
    size_t best = 0;
    LONG bestDistance = std::abs(target);
    for (size_t i = 1; i <= text.size(); ++i) {
        LONG distance = std::abs(TextWidth(hdc, WStringView(text).substr(0, i)) - target);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    SelectObject(hdc, old);
    ReleaseDC(Handle(), hdc);
    return best;
}

void CEditControl::Paint(HDC hdc, const RECT& client)
{
    HBRUSH background = ParentColors(hdc, WM_CTLCOLOREDIT);
    FillRect(hdc, &client, background);
    if (!IsEnabled())
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    WString text = Text();
    LONG caretX = TextWidth(hdc, WStringView(text).substr(0, std::min(m_caret, text.size())));
    // One pixel is kept for the caret line. A width of 100 gives 95, so a caret at 120 scrolls by
    // 25 and is drawn at 97, just inside the right inset.
    LONG room = std::max<LONG>(1, client.Width() - 2 * kTextInset - 1);
    // The text scrolls only as far as needed to show the caret.
    if (caretX - m_scroll > room)
        m_scroll = caretX - room;
    if (caretX < m_scroll)
        m_scroll = caretX;
    SetBkMode(hdc, TRANSPARENT);
    // The right edge is moved out by the text's width, or scrolled text would be cut off.
    RECT area{client.left + kTextInset - m_scroll, client.top, client.right + TextWidth(hdc, text), client.bottom};
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_focused) {
        LONG x = client.left + kTextInset + caretX - m_scroll;
        RECT caret{x, client.top + 2, x + 1, client.bottom - 2};
        FillRect(hdc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}
