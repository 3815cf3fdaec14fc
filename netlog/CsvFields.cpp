/*
 * Turns single CSV fields into values and quotes text for export, mostly as thin wrappers around
 * the platform's parsers. A refused field comes back as nullopt or false, and what becomes of the
 * row is left to the caller. The functions share no state.
 */
#include "netlog/CsvFields.h"

#include "netlog/CUtcConverter.h"
#include "platform/base/TextScanner.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/OleDate.h"

#include <cmath>
#include <limits>

namespace CsvFields {

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string QuotedField(std::string_view text)
{
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

std::optional<int64_t> Integer(std::string_view field)
{
    int64_t value = 0;
    if (!ParseWholeNumber(field, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), &value))
        return std::nullopt;
    return value;
}

std::optional<double> Decimal(std::string_view field)
{
    double value = 0.0;
    if (!ParseRealNumber(field, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), &value))
        return std::nullopt;
    return value;
}

bool IsPosition(double latitude, double longitude)
{
    // The bounds themselves pass. A NaN fails its comparison, so it is refused too.
    return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
}

bool UtcTime(std::string_view field, double* oleDate)
{
    SYSTEMTIME utc;
    // The full form has exactly 19 characters. The order of the tests matters: utc starts
    // uninitialised and is used only once ParseStart has succeeded.
    return field.size() == 19 && CVirtualClock::ParseStart(field, &utc) && CUtcConverter::ToLocalOleDate(utc, oleDate);
}

bool LocalTime(std::string_view field, double* oleDate)
{
    SYSTEMTIME local;
    return field.size() == 19 && CVirtualClock::ParseStart(field, &local) && SystemTimeToVariantTime(&local, oleDate);
}

} // namespace CsvFields
