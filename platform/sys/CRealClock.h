#pragma once

#include "platform/sys/IClock.h"

// The machine's monotonic clock for ticks and its time zone for the local time.
class CRealClock final : public IClock {
public:
    uint32_t TickCount() const override;
    SYSTEMTIME LocalTime() const override;
    void Wait(uint32_t ms) override;
    bool IsVirtual() const override { return false; }
};
