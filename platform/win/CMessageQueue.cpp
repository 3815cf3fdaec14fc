/*
 * Keeps posted messages in arrival order and finds the oldest that fits a window and a message
 * range. The quit request is a flag beside the deque, so Take never returns it and DropFor cannot
 * remove it.
 */
#include "platform/win/CMessageQueue.h"

#include <algorithm>

bool CMessageQueue::Matches(const MSG& msg, HWND hwnd, UINT first, UINT last)
{
    if (hwnd && msg.hwnd != hwnd)
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

bool CMessageQueue::Take(HWND hwnd, UINT first, UINT last, bool remove, MSG* msg)
{
    // The search runs from the front, so messages that do not match stay queued in their order.
    auto it =
        std::find_if(m_posted.begin(), m_posted.end(), [&](const MSG& m) { return Matches(m, hwnd, first, last); });
    if (it == m_posted.end())
        return false;
    *msg = *it;
    if (remove)
        m_posted.erase(it);
    return true;
}

void CMessageQueue::DropFor(HWND hwnd)
{
    std::erase_if(m_posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

void CMessageQueue::PostQuit(int exitCode)
{
    m_quitPosted = true;
    m_quitCode = exitCode;
}
