#pragma once
// Proleptic Gregorian calendar arithmetic shared by the clocks and the OLE date conversion.

#include "platform/base/Types.h"

#include <cstdint>

namespace Calendar {

// Days from 1970-01-01 to the given date (negative before it), by Howard Hinnant's days-from-civil
// algorithm, exact for every Gregorian date. Constant, so that dates computed from it need no constructor.
constexpr int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The date of a day count from 1970-01-01.
void CivilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day);

// 0 = Sunday.
unsigned DayOfWeek(int64_t daysFrom1970);

bool IsLeapYear(int64_t year);
unsigned DaysInMonth(int64_t year, unsigned month);

// True when the fields name a real date and time of day (milliseconds 0..999 included).
bool IsValid(const SYSTEMTIME& st);

// Seconds since 1970-01-01 00:00:00 of a calendar time, treating it as a plain count (no time zone).
int64_t ToSeconds(const SYSTEMTIME& st);

// The calendar time of such a count, milliseconds 0.
SYSTEMTIME FromSeconds(int64_t seconds);

} // namespace Calendar
