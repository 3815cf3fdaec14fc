/*
 * Counts milliseconds from a start tick that Now sets again whenever the platform clock has become
 * a different object.
 */
#include "platform/wlan/CBackendClock.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"

CBackendClock::CBackendClock() : m_clock(&PlatformClock()), m_startTick(GetTickCount())
{
}

uint32_t CBackendClock::Now()
{
    IClock& clock = PlatformClock();
    if (&clock != m_clock) {
        m_clock = &clock;
        auto* virtualClock = dynamic_cast<CVirtualClock*>(&clock);
        // Tick count minus elapsed time is the virtual clock's first tick: 5000 with 200 elapsed
        // gives 4800, so Now returns 200.
        m_startTick = virtualClock ? virtualClock->TickCount() - static_cast<uint32_t>(virtualClock->ElapsedMs())
                                   : clock.TickCount();
    }
    return clock.TickCount() - m_startTick;
}
