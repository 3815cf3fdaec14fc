#pragma once
// A hidden window of the platform whose only work is to carry timers: each WM_TIMER it receives goes to
// the handler it was made with. The headless scanner runs the scan cycle on one, where the GUI runs it
// on its main window.

#include "platform/win/WinDefs.h"

#include <functional>

class CTimerWindow {
public:
    using TimerHandler = std::function<void(UINT_PTR id)>;

    explicit CTimerWindow(TimerHandler handler);
    ~CTimerWindow();
    CTimerWindow(const CTimerWindow&) = delete;
    CTimerWindow& operator=(const CTimerWindow&) = delete;

    // Null when the window could not be made.
    HWND Handle() const { return m_hwnd; }

private:
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    TimerHandler m_handler;
    HWND m_hwnd = nullptr;
};
