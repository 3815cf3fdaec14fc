/*
 * Reads ticks from the steady clock, which setting the system time does not move, and calendar
 * time from the real-time clock, converted by LocalTimeOf.
 */
#include "platform/sys/CRealClock.h"

#include <chrono>
#include <ctime>
#include <thread>

uint32_t CRealClock::TickCount() const
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so ticks wrap to 0 after about 49.7 days; unsigned
    // subtraction still gives the right interval across one wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

SYSTEMTIME CRealClock::LocalTime() const
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    SYSTEMTIME st{};
    LocalTimeOf(now.tv_sec, &st);
    // Set after LocalTimeOf, which zeroes the milliseconds.
    st.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    return st;
}

bool CRealClock::LocalTimeOf(int64_t seconds, SYSTEMTIME* local)
{
    const time_t when = static_cast<time_t>(seconds);
    tm fields{};
    if (localtime_r(&when, &fields) == nullptr)
        return false;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    local->wYear = static_cast<WORD>(fields.tm_year + 1900);
    local->wMonth = static_cast<WORD>(fields.tm_mon + 1);
    local->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    local->wDay = static_cast<WORD>(fields.tm_mday);
    local->wHour = static_cast<WORD>(fields.tm_hour);
    local->wMinute = static_cast<WORD>(fields.tm_min);
    local->wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    local->wMilliseconds = 0;
    return true;
}

void CRealClock::Wait(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
