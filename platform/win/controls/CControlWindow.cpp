/*
 * Keeps one control object for each window handle in a shared map and routes the window's messages
 * to it. Dispatch creates the object, calls its OnMessage and drops it after the last message;
 * derived controls hand what they do not handle to Default, which stores the font and drives
 * painting through their Paint. The remaining helpers carry notifications and colour requests to
 * the parent.
 */
#include "platform/win/controls/CControlWindow.h"

#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"

#include <unordered_map>

namespace {
std::unordered_map<HWND, std::unique_ptr<CControlWindow>>& Instances()
{
    static std::unordered_map<HWND, std::unique_ptr<CControlWindow>> instances;
    return instances;
}
} // namespace

CControlWindow* CControlWindow::FromHandle(HWND hwnd)
{
    auto it = Instances().find(hwnd);
    return it == Instances().end() ? nullptr : it->second.get();
}

LRESULT CControlWindow::Dispatch(Factory factory, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An object already registered for the handle is kept, so a repeated WM_NCCREATE does not
    // replace it. Answering FALSE makes the window's creation fail.
    if (message == WM_NCCREATE && !FromHandle(hwnd)) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        std::unique_ptr<CControlWindow> control = create ? factory(hwnd, *create) : nullptr;
        if (!control)
            return FALSE;
        Instances()[hwnd] = std::move(control);
    }
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get
    // the system's default handling.
    CControlWindow* control = FromHandle(hwnd);
    if (!control)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = control->OnMessage(message, wParam, lParam);
    // Erasing destroys the control, so it must wait until OnMessage has returned.
    if (message == WM_NCDESTROY)
        Instances().erase(hwnd);
    return result;
}

bool CControlWindow::DispatchPen(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        OnPenDown(PointOf(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        OnPenDoubleTap(PointOf(lParam));
        return true;
    case WM_MOUSEMOVE:
        OnPenMove(PointOf(lParam));
        return true;
    case WM_LBUTTONUP:
        OnPenUp(PointOf(lParam));
        return true;
    case WM_CAPTURECHANGED:
        OnCaptureLost();
        return true;
    default:
        return false;
    }
}

LRESULT CControlWindow::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_STYLECHANGED: {
        // The system applies the change first.
        LRESULT result = DefWindowProcW(m_hwnd, message, wParam, lParam);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

RECT CControlWindow::ClientRect() const
{
    RECT rect;
    GetClientRect(m_hwnd, &rect);
    return rect;
}

void CControlWindow::NotifyCommand(UINT code) const
{
    HWND parent = Parent();
    // The call is synchronous: the parent's handler has run, and may have sent messages back to
    // this control, before it returns.
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT CControlWindow::NotifyParent(NMHDR& header, UINT code) const
{
    // The header may begin a larger structure, whose other fields the caller fills in; without a
    // parent the result is 0.
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(Id());
    header.code = code;
    HWND parent = Parent();
    return parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

HFONT CControlWindow::Font() const
{
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void CControlWindow::SetFont(HFONT font, bool redraw)
{
    // The handle is kept but never deleted here, so it must stay valid while the control uses it.
    // Null brings back the stock font.
    m_font = font;
    if (redraw)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

HBRUSH CControlWindow::ParentColors(HDC hdc, UINT ctlColorMessage) const
{
    HWND parent = Parent();
    LRESULT brush =
        parent ? SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hwnd))
               : 0;
    // The same device context goes to the default procedure, which sets its colours as well as
    // returning a brush.
    if (!brush)
        brush =
            DefWindowProcW(m_hwnd, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hwnd));
    return reinterpret_cast<HBRUSH>(brush);
}

void CControlWindow::OnPaint()
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(m_hwnd, &paint);
    if (!hdc)
        return;
    HGDIOBJ oldFont = SelectObject(hdc, Font());
    Paint(hdc, ClientRect());
    // The old font goes back before EndPaint releases the device context.
    SelectObject(hdc, oldFont);
    EndPaint(m_hwnd, &paint);
}

LONG CControlWindow::FontHeight() const
{
    // A memory device context allows measuring outside WM_PAINT; the font is deselected before the
    // context is deleted.
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, Font());
    TEXTMETRICW metrics;
    LONG height = GetTextMetricsW(hdc, &metrics) ? metrics.tmHeight : 0;
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return height;
}
