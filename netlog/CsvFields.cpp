#include "netlog/CsvFields.h"

#include "netlog/CUtcConverter.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/OleDate.h"

#include <charconv>
#include <cmath>

namespace CsvFields {

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string_view Trimmed(std::string_view field)
{
    const size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

std::optional<int64_t> Integer(std::string_view field)
{
    int64_t value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

std::optional<double> Decimal(std::string_view field)
{
    double value = 0.0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::general);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsPosition(double latitude, double longitude)
{
    return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
}

bool UtcTime(std::string_view field, double* oleDate)
{
    SYSTEMTIME utc;
    return field.size() == 19 && CVirtualClock::ParseStart(field, &utc) && CUtcConverter::ToLocalOleDate(utc, oleDate);
}

bool LocalTime(std::string_view field, double* oleDate)
{
    SYSTEMTIME local;
    return field.size() == 19 && CVirtualClock::ParseStart(field, &local) && SystemTimeToVariantTime(&local, oleDate);
}

} // namespace CsvFields
