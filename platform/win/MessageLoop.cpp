/*
 * Puts argument checks in front of the one window system object, which holds the queue and the
 * timers. Both loops make the same round of get, translate and dispatch, and dispatch splits the
 * messages: timer callbacks are called directly, paints go to the window surfaces and the rest is
 * sent to the window.
 */
#include "platform/win/MessageLoop.h"

#include "platform/sys/Clock.h"
#include "platform/win/CWindowSurfaces.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Window.h"

namespace {
CWindowSystem& System()
{
    return CWindowSystem::Instance();
}
} // namespace

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg)
        return FALSE;
    // The last argument asks the call to wait until a message comes; PeekMessageW passes false
    // there.
    System().NextMessage(msg, hwnd, first, last, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg)
        return FALSE;
    return System().NextMessage(msg, hwnd, first, last, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // A window timer with a callback: only while it still exists (it may have been killed since).
        if (System().Timers().Has(msg->hwnd, msg->wParam))
            reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (msg->message == WM_PAINT)
        return CWindowSurfaces::DispatchPaint(msg->hwnd);
    return System().Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !IsWindow(hwnd))
        return FALSE;
    System().Post(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return System().Send(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    System().Queue().PostQuit(exitCode);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    if (hwnd && !IsWindow(hwnd))
        return 0;
    return System().Timers().Set(hwnd, id, elapseMs, proc, GetTickCount());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return System().Timers().Kill(hwnd, id) ? TRUE : FALSE;
}

int RunMessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // GetMessageW has just stored the quit message in msg, so wParam is the exit code.
    return static_cast<int>(msg.wParam);
}

bool RunModalLoop(const std::function<bool()>& done)
{
    MSG msg;
    // Tested before each wait, so a condition that a handler has just met ends the loop without
    // needing another message.
    while (!done()) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // Keeps the exit code: with two modal loops nested, a quit with code 3 is posted again
            // by each, and RunMessageLoop returns 3.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

void RequestQuitFromSignal()
{
    System().RequestQuit();
}
