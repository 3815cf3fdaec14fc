#include "platform/sys/CRealClock.h"

#include <chrono>
#include <ctime>
#include <thread>

uint32_t CRealClock::TickCount() const
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

SYSTEMTIME CRealClock::LocalTime() const
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(local.tm_year + 1900);
    st.wMonth = static_cast<WORD>(local.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    st.wDay = static_cast<WORD>(local.tm_mday);
    st.wHour = static_cast<WORD>(local.tm_hour);
    st.wMinute = static_cast<WORD>(local.tm_min);
    st.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    st.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    return st;
}

void CRealClock::Wait(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
