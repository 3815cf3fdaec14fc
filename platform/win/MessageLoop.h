#pragma once
// Messages sent and posted, the message loop and modal loops, and window timers on the platform clock.
//
// There is one UI thread. A sent message runs the window's procedure at once; a posted one waits in the
// queue. The loop takes, in this order: posted messages, the quit message, paints, input from the
// screen, and expired timers. When nothing is waiting it waits on the screen (or, with no screen, on
// the platform clock) until the next timer is due: on the virtual clock time jumps straight there, so
// a minute of timers runs in milliseconds; on the real clock it runs in real time.

#include "platform/win/WinDefs.h"

#include <functional>

// 0 when the message is WM_QUIT, 1 otherwise.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last);
// PM_REMOVE or PM_NOREMOVE; never waits.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Keys need no translation on this platform: characters arrive as WM_CHAR already.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// FALSE when hwnd is not null and not a window; a null hwnd posts to the thread.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// 0 when hwnd is not a window.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Arms (or re-arms, from now) the timer `id` of hwnd; every time `elapseMs` has passed the window gets
// one WM_TIMER (or proc is called). Periods below USER_TIMER_MINIMUM are raised to it. Returns the id,
// a fresh one for a window-less timer with id 0, or 0 when hwnd is not a window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Gets and dispatches messages until WM_QUIT; returns its exit code.
int RunMessageLoop();

// A modal loop nested in the running one: dispatches every message (timers of all windows included)
// until done() says so. False when a quit message ended it; the quit is then posted again so that the
// outer loop ends too.
bool RunModalLoop(const std::function<bool()>& done);

// Safe to call from a signal handler: asks the running loop to end as a close of the program does
// (WM_CLOSE to the main window, or the quit message when there is none). Noticed within 100 ms.
void RequestQuitFromSignal();

// The window system's message calls without the character-set suffix, as the program's code uses them.
inline BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    return GetMessageW(msg, hwnd, first, last);
}
inline BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    return PeekMessageW(msg, hwnd, first, last, remove);
}
inline LRESULT DispatchMessage(const MSG* msg)
{
    return DispatchMessageW(msg);
}
inline BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(hwnd, message, wParam, lParam);
}
inline LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(hwnd, message, wParam, lParam);
}
