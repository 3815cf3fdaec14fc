/*
 * Ties a window to its C++ object by keeping the object's pointer in the window's user data, where
 * the static WindowProc finds it and passes on each timer id.
 */
#include "app/CTimerWindow.h"

#include "platform/win/Window.h"

namespace {
const WCHAR kClassName[] = u"QuendalTimerWindow";
}

CTimerWindow::CTimerWindow(TimerHandler handler) : m_handler(std::move(handler))
{
    WNDCLASSW cls;
    // Registration is needed once; later windows find the class by its name.
    if (!GetClassInfoW(nullptr, kClassName, &cls)) {
        cls.lpfnWndProc = &CTimerWindow::WindowProc;
        cls.lpszClassName = kClassName;
        RegisterClassW(&cls);
    }
    m_hwnd = CreateWindowExW(0, kClassName, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (m_hwnd)
        SetWindowLongPtrW(m_hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CTimerWindow::~CTimerWindow()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

LRESULT CTimerWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        auto* self = reinterpret_cast<CTimerWindow*>(GetWindowLongPtrW(hwnd, GWL_USERDATA));
        // The pointer is null until the constructor has stored it, and calling an empty handler
        // would throw.
        if (self && self->m_handler)
            self->m_handler(static_cast<UINT_PTR>(wParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
