#pragma once

#include "platform/win/CDesktop.h"
#include "platform/win/CMessageQueue.h"
#include "platform/win/CTimerQueue.h"
#include "platform/win/CWindowClassTable.h"
#include "platform/win/CWindowTree.h"

#include <atomic>
#include <functional>

// The state of the window system on the one UI thread: windows, classes, posted messages, timers,
// the desktop, pen capture and focus. It also decides which message comes next, in this order: posted
// messages, the quit request, paints, input from the screen, timers; and when there is none, it waits
// on the screen or on the platform clock until the next timer is due.
class CWindowSystem {
public:
    static CWindowSystem& Instance();

    CWindowTree& Tree() { return m_tree; }
    CWindowClassTable& Classes() { return m_classes; }
    CMessageQueue& Queue() { return m_queue; }
    CTimerQueue& Timers() { return m_timers; }
    CDesktop& Desktop() { return m_desktop; }

    // The next message for hwnd (any when null) within [first, last]. With wait, blocks until there is
    // one; without, false when there is none. A WM_PAINT stays until the window is validated; a quit
    // request is answered as WM_QUIT. A loop that can never get another message (no screen, no timer,
    // nothing posted, on the virtual clock) is answered with WM_QUIT, so it ends instead of hanging.
    bool NextMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool wait);

    // Calls hwnd's window procedure with the message at once; 0 for a window that is gone. The window
    // system's own steps send through here, not through the public SendMessageW.
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Queues a message stamped with the current tick and pen position.
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        m_queue.Post(MakeMessage(hwnd, message, wParam, lParam));
    }

    // Async-signal-safe: asks the running loop to end, as if the user closed the program. The loop
    // notices within 100 ms of real time.
    void RequestQuit() { m_quitRequested.store(true); }

    // Where a close request (the screen's close button, a signal, the end of a script) goes: WM_CLOSE
    // to the window this returns, or a quit message when it returns null.
    void SetMainWindowLookup(std::function<HWND()> lookup) { m_mainWindowLookup = std::move(lookup); }
    HWND MainWindow() const { return m_mainWindowLookup ? m_mainWindowLookup() : nullptr; }

    HWND Capture() const { return m_capture; }
    void SetCaptureWindow(HWND hwnd) { m_capture = hwnd; }
    HWND Focus() const { return m_focus; }
    void SetFocusWindow(HWND hwnd) { m_focus = hwnd; }

    // Called with each window right after it is made and before it receives its first message; the
    // framework uses it to tie its window object to the new handle.
    using CreationHook = std::function<void(HWND)>;
    void SetCreationHook(CreationHook hook) { m_creationHook = std::move(hook); }
    void RunCreationHook(HWND hwnd);

    // Called for each window just before it is forgotten, after its WM_NCDESTROY.
    using DestroyHook = std::function<void(HWND)>;
    void SetDestroyHook(DestroyHook hook) { m_destroyHook = std::move(hook); }
    void RunDestroyHook(HWND hwnd);

private:
    CWindowSystem() = default;

    bool TakeQuitRequest();
    void CloseProgram();
    bool NextPaint(HWND filter, MSG* msg);
    bool NextTimer(HWND filter, bool remove, MSG* msg);
    bool PullScreenEvent(uint32_t timeoutMs);
    void Wait();
    void Deliver(const ScreenEvent& event);
    void DeliverPen(const ScreenEvent& event);
    void DeliverKey(const ScreenEvent& event);
    void DeliverResize();
    HWND PenTarget(POINT screenPoint);
    bool AcceptsInput(HWND hwnd);
    MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

    CWindowTree m_tree;
    CWindowClassTable m_classes;
    CMessageQueue m_queue;
    CTimerQueue m_timers;
    CDesktop m_desktop;
    HWND m_capture = nullptr;
    HWND m_focus = nullptr;
    bool m_penDown = false;
    POINT m_lastPen;
    std::atomic<bool> m_quitRequested{false};
    std::function<HWND()> m_mainWindowLookup;
    CreationHook m_creationHook;
    DestroyHook m_destroyHook;
};
