/*
 * Converts the log's local OLE dates to UTC calendar time and back, and prints the UTC side as
 * text. ToUtc works in whole seconds since 1970: it looks up the offset of the local minute in
 * m_offsets, asks mktime when the slot holds another minute, and adds the offset. Both public
 * appenders go through Append, which writes only after the conversion has succeeded. ToUtc changes
 * m_offsets, so threads need a converter each or a lock.
 */
#include "netlog/CUtcConverter.h"

#include "netlog/TextFormat.h"
#include "platform/sys/CRealClock.h"
#include "platform/sys/Calendar.h"
#include "platform/sys/OleDate.h"

#include <ctime>

bool CUtcConverter::ToUtc(double oleDate, SYSTEMTIME* utc)
{
    SYSTEMTIME local;
    if (!VariantTimeToSystemTime(oleDate, &local))
        return false;
    const int64_t localSeconds = Calendar::ToSeconds(local);
    // Rounds down before 1970 too: -1 gives -((59 + 1) / 60) = -1, where plain division would give
    // 0 and put two minutes under one key.
    const int64_t minute = localSeconds >= 0 ? localSeconds / 60 : -((59 - localSeconds) / 60);
    Offset& offset = m_offsets[static_cast<uint64_t>(minute) % kOffsets];
    if (minute != offset.minute) {
        std::tm fields{};
        fields.tm_year = local.wYear - 1900;
        fields.tm_mon = local.wMonth - 1;
        fields.tm_mday = local.wDay;
        fields.tm_hour = local.wHour;
        fields.tm_min = local.wMinute;
        fields.tm_sec = local.wSecond;
        fields.tm_isdst = -1; // the zone's rules say whether summer time held then
        const std::time_t seconds = std::mktime(&fields);
        if (seconds == static_cast<std::time_t>(-1) && fields.tm_year != 69)
            return false;
        offset.minute = minute;
        offset.seconds = static_cast<int64_t>(seconds) - localSeconds;
    }
    const SYSTEMTIME converted = Calendar::FromSeconds(localSeconds + offset.seconds);
    // Adding the offset can carry a time at either end of the calendar out of the years 1 to 9999;
    // *utc then stays untouched.
    if (converted.wYear < 1 || converted.wYear > 9999)
        return false;
    *utc = converted;
    return true;
}

bool CUtcConverter::ToLocalOleDate(const SYSTEMTIME& utc, double* oleDate)
{
    SYSTEMTIME local{};
    return CRealClock::LocalTimeOf(Calendar::ToSeconds(utc), &local) && SystemTimeToVariantTime(&local, oleDate);
}

bool CUtcConverter::AppendIso(std::string& out, double oleDate)
{
    return Append(out, oleDate, 'T', "Z");
}

bool CUtcConverter::AppendSpaced(std::string& out, double oleDate)
{
    return Append(out, oleDate, ' ', "");
}

bool CUtcConverter::Append(std::string& out, double oleDate, char between, const char* after)
{
    SYSTEMTIME t;
    if (!ToUtc(oleDate, &t))
        return false;
    AppendPadded(out, t.wYear, 4);
    out += '-';
    AppendPadded(out, t.wMonth, 2);
    out += '-';
    AppendPadded(out, t.wDay, 2);
    out += between;
    AppendPadded(out, t.wHour, 2);
    out += ':';
    AppendPadded(out, t.wMinute, 2);
    out += ':';
    AppendPadded(out, t.wSecond, 2);
    out += after;
    return true;
}
