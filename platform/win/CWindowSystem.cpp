/*
 * Runs the message loop's choice of what comes next and turns screen events into window messages.
 * NextMessage tries its sources in turn and starts over after a step that may have posted
 * something, so pen and key input reaches the caller through m_queue. Paint, timer and quit
 * messages are instead built on demand from the update rectangles, the timers and the quit flag. A
 * signal's request and the screen's close event both end in CloseProgram. Sending runs a window
 * procedure that may destroy windows, so handles are looked up again afterwards.
 */
#include "platform/win/CWindowSystem.h"

#include "platform/sys/Clock.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace {
// How long a real-clock wait may last before the loop looks at a quit request again.
constexpr uint32_t kQuitPollMs = 100;
// Stands for "no timer" as a timeout; Wait tests for it after the real-clock cap.
constexpr uint32_t kForever = 0xFFFFFFFF;

bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}
} // namespace

LRESULT CWindowSystem::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = m_tree.Find(hwnd);
    if (!record)
        return 0;
    // A record without a procedure of its own gets the default handling. The record is not touched
    // after the call, since the window may be gone by then.
    return record->proc ? record->proc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

CWindowSystem& CWindowSystem::Instance()
{
    static CWindowSystem instance;
    return instance;
}

void CWindowSystem::RunCreationHook(HWND hwnd)
{
    if (m_creationHook)
        m_creationHook(hwnd);
}

void CWindowSystem::RunDestroyHook(HWND hwnd)
{
    if (m_destroyHook)
        m_destroyHook(hwnd);
}

bool CWindowSystem::NextMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool wait)
{
    for (;;) {
        // The request has become cancel messages and a posted WM_CLOSE or quit, so the loop starts
        // over to find them.
        if (TakeQuitRequest())
            continue;
        if (m_queue.Take(hwnd, first, last, remove, msg))
            return true;
        // The quit is returned whatever window or range was asked for, so a filtered loop ends as
        // well. Posted messages outside the filter do not hold it back.
        if (m_queue.QuitPosted()) {
            *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(m_queue.QuitCode()), 0);
            // A caller that only peeks leaves the quit in place for the next call.
            if (remove)
                m_queue.ClearQuit();
            return true;
        }
        // remove plays no part here: a paint is not queued and goes away only when the window's
        // update is emptied.
        if (InRange(WM_PAINT, first, last) && NextPaint(hwnd, msg))
            return true;
        // Everything painted so far is shown before the screen is asked for more input.
        m_desktop.Present(m_tree);
        // A zero timeout only polls. Input is taken before timers, so a timer that is due again
        // and again cannot hold it up.
        if (PullScreenEvent(0))
            continue;
        if (InRange(WM_TIMER, first, last) && NextTimer(hwnd, remove, msg))
            return true;
        if (!wait)
            return false;
        Wait();
    }
}

bool CWindowSystem::TakeQuitRequest()
{
    // Reads and clears the flag in one atomic step, so a request set by a signal just afterwards
    // is kept for the next pass.
    if (!m_quitRequested.exchange(false))
        return false;
    CloseProgram();
    return true;
}

void CWindowSystem::CloseProgram()
{
    // The lookup may give null or a window that is gone; the end of the method then posts a quit
    // instead.
    HWND main = MainWindow();
    // A pop-up menu, a file dialog or a message box runs a loop of its own that the main window's close
    // cannot end: every other top-level window, and whatever tracks the pen, is told to
    // cancel first, topmost first, as a tap outside the menu or the dialog's Cancel would.
    // The list is taken first: a cancelled window may destroy itself.
    const HWND tracking = Capture();
    std::vector<HWND> cancel;
    // The capture window is put first and skipped in the list below, so it is not told to cancel
    // twice. The main window gets no cancel at all.
    if (tracking != main && m_tree.Find(tracking))
        cancel.push_back(tracking);
    for (auto top = m_tree.TopLevel().rbegin(); top != m_tree.TopLevel().rend(); ++top)
        if (*top != main && *top != tracking)
            cancel.push_back(*top);
    for (HWND hwnd : cancel)
        if (m_tree.Find(hwnd))
            Send(hwnd, WM_CANCELMODE, 0, 0);
    // Checked only now because the cancels may have destroyed the main window too. WM_CLOSE is
    // posted, not sent, so it is handled after the cancelled loops have had the chance to return.
    if (m_tree.Find(main))
        Post(main, WM_CLOSE, 0, 0);
    else
        m_queue.PostQuit(0);
}

bool CWindowSystem::NextPaint(HWND filter, MSG* msg)
{
    HWND target = nullptr;
    m_tree.ForEachInPaintOrder([&](WindowRecord& record) {
        // Hidden windows keep their update rectangle and are passed over until they are shown.
        if (record.update.IsEmpty() || (filter && record.handle != filter) || !m_tree.IsShown(record))
            return true;
        target = record.handle;
        return false;
    });
    if (!target)
        return false;
    *msg = MakeMessage(target, WM_PAINT, 0, 0);
    return true;
}

bool CWindowSystem::NextTimer(HWND filter, bool remove, MSG* msg)
{
    CTimerQueue::Expiry expiry;
    // remove doubles as the restart flag: a peeked timer stays due, a removed one starts its next
    // period now.
    if (!m_timers.TakeDue(GetTickCount(), filter, remove, &expiry))
        return false;
    *msg = MakeMessage(expiry.hwnd, WM_TIMER, expiry.id, reinterpret_cast<LPARAM>(expiry.proc));
    return true;
}

bool CWindowSystem::PullScreenEvent(uint32_t timeoutMs)
{
    IScreen* screen = m_desktop.Screen();
    // Without a screen there is no input, and the caller goes on to timers and the clock.
    if (!screen)
        return false;
    ScreenEvent event;
    if (!screen->NextEvent(timeoutMs, &event))
        return false;
    Deliver(event);
    return true;
}

void CWindowSystem::Wait()
{
    IClock& clock = PlatformClock();
    std::optional<uint32_t> next = m_timers.TimeToNext(clock.TickCount());
    uint32_t timeout = next ? *next : kForever;
    // On a real clock a timer due in 5000 ms still gives a wait of 100 ms at most; the loop then
    // comes round and checks the quit flag. A virtual clock is given the full time.
    if (!clock.IsVirtual())
        timeout = std::min(timeout, kQuitPollMs);
    if (m_desktop.Screen()) {
        // The result does not matter: after an event or a timeout, NextMessage checks all its
        // sources again.
        PullScreenEvent(timeout);
        return;
    }
    if (timeout == kForever) {
        // Nothing can ever arrive: no screen, no timer and a clock that moves only when told.
        m_queue.PostQuit(0);
        return;
    }
    clock.Wait(timeout);
}

void CWindowSystem::Deliver(const ScreenEvent& event)
{
    switch (event.type) {
    case ScreenEventType::PenDown:
    case ScreenEventType::PenMove:
    case ScreenEventType::PenUp:
    case ScreenEventType::PenDouble:
        DeliverPen(event);
        break;
    case ScreenEventType::Key:
    case ScreenEventType::Text:
        DeliverKey(event);
        break;
    case ScreenEventType::Resize:
        DeliverResize();
        break;
    case ScreenEventType::Close:
        CloseProgram();
        break;
    }
}

void CWindowSystem::DeliverPen(const ScreenEvent& event)
{
    POINT screenPoint{event.x, event.y};
    // Recorded even when no window takes the event, because MakeMessage stamps this position on
    // later messages of every kind.
    m_lastPen = screenPoint;
    bool down = event.type == ScreenEventType::PenDown || event.type == ScreenEventType::PenDouble;
    // A move leaves the state alone, so moves during a drag carry MK_LBUTTON.
    if (down)
        m_penDown = true;
    else if (event.type == ScreenEventType::PenUp)
        m_penDown = false;
    HWND target = PenTarget(screenPoint);
    if (!target || !AcceptsInput(target))
        return;
    const WindowRecord* record = m_tree.Find(target);
    POINT origin = m_tree.ClientOrigin(*record);
    // The message carries client pixels: a pen at (120, 80) over a client area that starts at
    // (100, 50) gives (20, 30).
    LPARAM where = PointToLParam(POINT{screenPoint.x - origin.x, screenPoint.y - origin.y});
    UINT message = WM_MOUSEMOVE;
    if (event.type == ScreenEventType::PenDown)
        message = WM_LBUTTONDOWN;
    else if (event.type == ScreenEventType::PenDouble)
        message = (record->classStyle & CS_DBLCLKS) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    else if (event.type == ScreenEventType::PenUp)
        message = WM_LBUTTONUP;
    Post(target, message, m_penDown ? MK_LBUTTON : 0, where);
}

HWND CWindowSystem::PenTarget(POINT screenPoint)
{
    // Capture skips the hit test, so a drag keeps its window even when the pen leaves it; a
    // captured window that no longer exists is ignored.
    if (m_tree.Find(m_capture))
        return m_capture;
    HWND hwnd = m_tree.WindowAt(screenPoint);
    // A window that answers HTTRANSPARENT passes the pen to its parent, which is asked in turn.
    // When a window that is not a child answers so, there is no target and the event is dropped.
    while (hwnd && Send(hwnd, WM_NCHITTEST, 0, PointToLParam(screenPoint)) == HTTRANSPARENT) {
        const WindowRecord* record = m_tree.Find(hwnd);
        hwnd = record && (record->style & WS_CHILD) ? record->parent : nullptr;
    }
    return hwnd;
}

bool CWindowSystem::AcceptsInput(HWND hwnd)
{
    // One disabled ancestor blocks input to everything inside it, so the walk goes up through the
    // parents until none is found.
    for (const WindowRecord* r = m_tree.Find(hwnd); r; r = m_tree.Find(r->parent))
        if (r->style & WS_DISABLED)
            return false;
    return true;
}

void CWindowSystem::DeliverKey(const ScreenEvent& event)
{
    // Keys go to the main window when the focus window is unset or gone, so they are not lost
    // after a focused window is destroyed.
    HWND target = m_tree.Find(m_focus) ? m_focus : MainWindow();
    if (!m_tree.Find(target) || !AcceptsInput(target))
        return;
    if (event.type == ScreenEventType::Key) {
        // One key event stands for a whole press, so the down and the up are queued together, each
        // with a repeat count of 1.
        Post(target, WM_KEYDOWN, event.key, 1);
        Post(target, WM_KEYUP, event.key, 1);
        return;
    }
    // Each WCHAR is posted as its own WM_CHAR, in text order.
    for (WCHAR c : event.text)
        Post(target, WM_CHAR, c, 1);
}

void CWindowSystem::DeliverResize()
{
    m_desktop.Resized();
    // Iterates over a copy, because a handler may create or destroy top-level windows; Send
    // returns 0 for one that has gone meanwhile.
    std::vector<HWND> topLevel = m_tree.TopLevel();
    for (HWND hwnd : topLevel)
        Send(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

MSG CWindowSystem::MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Time and pen position are those of the moment the message is made, not of when it is taken
    // from the queue.
    msg.time = GetTickCount();
    msg.pt = m_lastPen;
    return msg;
}
