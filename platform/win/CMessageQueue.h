#pragma once

#include "platform/win/WinDefs.h"

#include <deque>

// The posted messages of the one UI thread, oldest first, and the quit request that PostQuitMessage
// leaves: it is answered once the posted messages before it are gone.
class CMessageQueue {
public:
    void Post(const MSG& msg) { m_posted.push_back(msg); }

    // The oldest posted message for hwnd (any window when hwnd is null) within [first, last] (both 0:
    // any message); removed when remove is set.
    bool Take(HWND hwnd, UINT first, UINT last, bool remove, MSG* msg);

    // Drops the messages posted to a window that no longer exists.
    void DropFor(HWND hwnd);

    void PostQuit(int exitCode);
    bool QuitPosted() const { return m_quitPosted; }
    int QuitCode() const { return m_quitCode; }
    void ClearQuit() { m_quitPosted = false; }

    bool Empty() const { return m_posted.empty(); }

    static bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last);

private:
    std::deque<MSG> m_posted;
    bool m_quitPosted = false;
    int m_quitCode = 0;
};
