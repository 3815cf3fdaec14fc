/*
 * Derives both the tick count and the local time from one elapsed-millisecond counter added to a
 * fixed start, so the two move together.
 */
#include "platform/sys/CVirtualClock.h"

#include "platform/sys/Calendar.h"

#include <cstdio>
#include <string>

CVirtualClock::CVirtualClock(const SYSTEMTIME& start, uint32_t startTick)
    : m_startSeconds(Calendar::ToSeconds(start)), m_startTick(startTick)
{
}

uint32_t CVirtualClock::TickCount() const
{
    // The sum is made in 64 bits and cut to 32, so it wraps as a tick count does: start 0xFFFFFFFF
    // plus 1 ms gives 0.
    return static_cast<uint32_t>(m_startTick + m_elapsedMs);
}

SYSTEMTIME CVirtualClock::LocalTime() const
{
    SYSTEMTIME st = Calendar::FromSeconds(m_startSeconds + static_cast<int64_t>(m_elapsedMs / 1000));
    st.wMilliseconds = static_cast<WORD>(m_elapsedMs % 1000);
    return st;
}

bool CVirtualClock::ParseStart(std::string_view text, SYSTEMTIME* start)
{
    std::string s(text);
    unsigned year, month, day, hour, minute, second;
    char sep;
    int used = 0;
    // %n is not counted among the seven fields; comparing it with the length rejects trailing
    // text. The separator is read as any character and checked afterwards.
    if (std::sscanf(s.c_str(), "%4u-%2u-%2u%c%2u:%2u:%2u%n", &year, &month, &day, &sep, &hour, &minute, &second,
                    &used) != 7 ||
        static_cast<size_t>(used) != s.size() || (sep != ' ' && sep != 'T'))
        return false;
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    if (year < 1601 || !Calendar::IsValid(st))
        return false;
    st.wDayOfWeek = static_cast<WORD>(Calendar::DayOfWeek(Calendar::DaysFromCivil(year, month, day)));
    *start = st;
    return true;
}
