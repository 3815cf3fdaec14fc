#pragma once

#include "platform/sys/IClock.h"

#include <cstdint>

// The machine's monotonic clock for ticks and its time zone for the local time.
class CRealClock final : public IClock {
public:
    uint32_t TickCount() const override;
    SYSTEMTIME LocalTime() const override;
    void Wait(uint32_t ms) override;
    bool IsVirtual() const override { return false; }

    // The calendar time in the machine's time zone of seconds since 1970-01-01 UTC, milliseconds 0 (a
    // leap second reads as 59); false when the system cannot convert it.
    static bool LocalTimeOf(int64_t seconds, SYSTEMTIME* local);
};
