#pragma once

#include "platform/sys/IClock.h"

#include <string_view>

// A clock that starts at a given local date and time and moves only when Advance or Wait is called.
// Its tick count starts at startTick, so tests can place the 32-bit wrap where they need it.
class CVirtualClock final : public IClock {
public:
    explicit CVirtualClock(const SYSTEMTIME& start, uint32_t startTick = 0);

    uint32_t TickCount() const override;
    SYSTEMTIME LocalTime() const override;
    void Wait(uint32_t ms) override { Advance(ms); }
    bool IsVirtual() const override { return true; }

    void Advance(uint64_t ms) { m_elapsedMs += ms; }
    uint64_t ElapsedMs() const { return m_elapsedMs; }

    // Reads "YYYY-MM-DD HH:MM:SS" (or with a 'T' between date and time); false when it is no valid
    // date and time.
    static bool ParseStart(std::string_view text, SYSTEMTIME* start);

private:
    int64_t m_startSeconds; // local calendar time of the start as seconds since 1970-01-01
    uint32_t m_startTick;
    uint64_t m_elapsedMs = 0;
};
