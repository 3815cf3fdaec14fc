#include "platform/sys/Clock.h"

#include "platform/sys/CRealClock.h"

namespace {
CRealClock g_realClock;
IClock* g_clock = &g_realClock;
} // namespace

void SetPlatformClock(IClock* clock)
{
    g_clock = clock ? clock : &g_realClock;
}

IClock& PlatformClock()
{
    return *g_clock;
}

uint32_t GetTickCount()
{
    return g_clock->TickCount();
}

void GetLocalTime(SYSTEMTIME* st)
{
    *st = g_clock->LocalTime();
}
