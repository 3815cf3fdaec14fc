/*
 * Keeps the timers in an unsorted vector and scans it for each question, comparing elapsed ticks
 * instead of absolute due times. Set stamps a timer with its start tick and arm order, TakeDue
 * picks one expired timer and may restart it, and TimeToNext tells how long a wait may last.
 */
#include "platform/win/CTimerQueue.h"

#include "platform/win/Messages.h"

#include <algorithm>

UINT_PTR CTimerQueue::Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, uint32_t now)
{
    if (!hwnd && (id == 0 || !Find(nullptr, id)))
        id = id == 0 ? FreshWindowlessId() : id;
    // A period of 0 is raised to USER_TIMER_MINIMUM, so such a timer is not due again at the very
    // moment it restarts.
    UINT periodMs = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Timer* timer = Find(hwnd, id);
    if (!timer) {
        m_timers.push_back(Timer{hwnd, id, 0, 0, nullptr, 0});
        // The pointer is taken after push_back, which may move the whole vector.
        timer = &m_timers.back();
    }
    timer->periodMs = periodMs;
    timer->startTick = now;
    timer->proc = proc;
    // Re-arming takes a new order number, so the timer goes behind the others when they are
    // equally overdue.
    timer->armOrder = m_nextArmOrder++;
    return id;
}

bool CTimerQueue::Kill(HWND hwnd, UINT_PTR id)
{
    auto it =
        std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void CTimerQueue::KillAll(HWND hwnd)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool CTimerQueue::TakeDue(uint32_t now, HWND filter, bool restart, Expiry* expiry)
{
    Timer* best = nullptr;
    uint32_t bestOverdue = 0;
    for (Timer& timer : m_timers) {
        if (filter && timer.hwnd != filter)
            continue;
        // Unsigned subtraction survives the tick wrap: a start at 0xFFFFFFF0 and now at 0x10 give
        // 0x20, 32 ms.
        uint32_t elapsed = Elapsed(timer, now);
        if (elapsed < timer.periodMs)
            continue;
        uint32_t overdue = elapsed - timer.periodMs;
        // A 100 ms timer with 130 ms elapsed is 30 overdue and loses to a 50 ms timer with 90
        // elapsed, which is 40 overdue. Choosing by lateness keeps a short timer from starving the
        // others.
        if (!best || overdue > bestOverdue || (overdue == bestOverdue && timer.armOrder < best->armOrder)) {
            best = &timer;
            bestOverdue = overdue;
        }
    }
    if (!best)
        return false;
    *expiry = Expiry{best->hwnd, best->id, best->proc};
    // Without the restart the timer stays due, and the next call can report it again.
    if (restart)
        best->startTick = now;
    return true;
}

std::optional<uint32_t> CTimerQueue::TimeToNext(uint32_t now) const
{
    std::optional<uint32_t> next;
    for (const Timer& timer : m_timers) {
        uint32_t elapsed = Elapsed(timer, now);
        uint32_t left = elapsed >= timer.periodMs ? 0 : timer.periodMs - elapsed;
        if (!next || left < *next)
            next = left;
    }
    return next;
}

bool CTimerQueue::Has(HWND hwnd, UINT_PTR id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

CTimerQueue::Timer* CTimerQueue::Find(HWND hwnd, UINT_PTR id)
{
    auto it =
        std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return it == m_timers.end() ? nullptr : &*it;
}

UINT_PTR CTimerQueue::FreshWindowlessId() const
{
    UINT_PTR id = 1;
    // Takes the smallest number free among window-less timers; ids of window timers do not count,
    // and a killed timer's id can come back.
    while (std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; }))
        ++id;
    return id;
}
