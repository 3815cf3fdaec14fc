#pragma once

#include "platform/win/WinDefs.h"

#include <cstdint>
#include <optional>
#include <vector>

// The window timers: each (window, id) pair has one period and the tick at which it last started. A
// timer is due once its period has passed since then; taking it restarts it from that moment, so a
// timer that was late by several periods still yields one expiry, never a burst. Ticks are 32-bit
// and wrap, so only differences are compared.
class CTimerQueue {
public:
    struct Expiry {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        TIMERPROC proc = nullptr;
    };

    // Arms or re-arms the timer; a window-less timer with id 0 (or one not yet in use) gets a fresh id.
    // Returns the timer's id.
    UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, uint32_t now);
    bool Kill(HWND hwnd, UINT_PTR id);
    void KillAll(HWND hwnd);

    // The due timer that is most overdue (the one armed first among equals), for any window when
    // filter is null, else for that window only; restarted from now when restart is set.
    bool TakeDue(uint32_t now, HWND filter, bool restart, Expiry* expiry);

    // Milliseconds until the next timer is due (0 when one is due already); none without timers.
    std::optional<uint32_t> TimeToNext(uint32_t now) const;

    bool Has(HWND hwnd, UINT_PTR id) const;

private:
    struct Timer {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        UINT periodMs = 0;
        uint32_t startTick = 0;
        TIMERPROC proc = nullptr;
        uint64_t armOrder = 0;
    };

    static uint32_t Elapsed(const Timer& timer, uint32_t now) { return now - timer.startTick; }
    Timer* Find(HWND hwnd, UINT_PTR id);
    UINT_PTR FreshWindowlessId() const;

    std::vector<Timer> m_timers;
    uint64_t m_nextArmOrder = 0;
};
