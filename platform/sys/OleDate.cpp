/*
 * Converts both ways by handling the whole day number and the time of day separately, shifting
 * Calendar's day counts to the OLE epoch.
 */
#include "platform/sys/OleDate.h"

#include "platform/sys/Calendar.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;
// 1899-12-30 as a day count from 1970-01-01.
constexpr int64_t kOleEpochDays = Calendar::DaysFromCivil(1899, 12, 30);
// 0100-01-01 and 9999-12-31 as OLE day numbers.
constexpr double kMinDate = static_cast<double>(Calendar::DaysFromCivil(100, 1, 1) - kOleEpochDays);
constexpr double kMaxDate = static_cast<double>(Calendar::DaysFromCivil(9999, 12, 31) - kOleEpochDays) + 1.0;

} // namespace

BOOL SystemTimeToVariantTime(const SYSTEMTIME* st, double* date)
{
    if (!st || !date || st->wYear < 100 || st->wYear > 9999 || !Calendar::IsValid(*st))
        return FALSE;
    const int64_t day = Calendar::DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kOleEpochDays;
    // Before day zero the fraction is subtracted: day -2 at 18:00 becomes -2 - 0.75 = -2.75.
    const double fraction = (st->wHour * 3600 + st->wMinute * 60 + st->wSecond) / kSecondsPerDay;
    *date = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
    return TRUE;
}

BOOL VariantTimeToSystemTime(double date, SYSTEMTIME* st)
{
    // Times on the earliest day run downwards from kMinDate, so values are accepted until a whole
    // day below it.
    if (!st || !std::isfinite(date) || date <= kMinDate - 1.0 || date >= kMaxDate)
        return FALSE;
    double whole = std::trunc(date);
    int64_t day = static_cast<int64_t>(whole);
    // The absolute value undoes the negative fraction: -2.75 gives 0.75 * 86400 = 64800 seconds,
    // 18:00.
    int64_t seconds = std::llround(std::fabs(date - whole) * kSecondsPerDay);
    if (seconds >= 86400) {
        // Rounded up to the next midnight, which is the following day whatever the sign.
        seconds -= 86400;
        day += 1;
    }
    const int64_t days = day + kOleEpochDays;
    // Checked again because rounding can carry the last half second of 9999-12-31 into the next
    // day.
    if (days < Calendar::DaysFromCivil(100, 1, 1) || days > Calendar::DaysFromCivil(9999, 12, 31))
        return FALSE;
    *st = Calendar::FromSeconds(days * 86400 + seconds);
    return TRUE;
}
