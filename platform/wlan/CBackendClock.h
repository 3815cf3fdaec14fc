#pragma once
// Milliseconds since a backend started, on the platform clock.
//
// The program's adapter object opens the driver while its globals are built, before a headless run
// switches to its virtual clock. When the platform clock changes, time is counted afresh on the new
// clock: from a virtual clock's own start, so that a backend's timeline is the run's timeline.

#include "platform/sys/IClock.h"

#include <cstdint>

class CBackendClock {
public:
    CBackendClock();
    uint32_t Now();

private:
    const IClock* m_clock;
    uint32_t m_startTick;
};
