#pragma once
// The source of time for the whole program: a tick count in milliseconds and the local calendar time.
// One clock is chosen at start-up (real or virtual) and every service reads it, so a scripted run on the
// virtual clock is deterministic from the first tick to the last.

#include "platform/base/Types.h"

class IClock {
public:
    virtual ~IClock() = default;

    // Milliseconds since an arbitrary start; wraps after 2^32 ms, so callers compare differences.
    virtual uint32_t TickCount() const = 0;

    // The local date and time, to the millisecond.
    virtual SYSTEMTIME LocalTime() const = 0;

    // Lets time pass: the real clock sleeps, the virtual clock moves forward by exactly ms.
    virtual void Wait(uint32_t ms) = 0;

    // True for a clock that moves only when told.
    virtual bool IsVirtual() const = 0;
};
