#pragma once
// The field readers that the CSV files of other mappers (WiGLE, airodump-ng) share. Each takes the whole
// field and fails on anything else, so a damaged row is refused instead of half read. And the one quoting
// of a field that the CSV exports write.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CsvFields {

// Signals outside these bounds are no dBm value any radio reports.
constexpr int64_t kMinRssi = -255;
constexpr int64_t kMaxRssi = 255;

std::string_view WithoutByteOrderMark(std::string_view text);

// text between double quotes with each quote inside doubled: one field to any CSV reader, whatever
// commas, quotes or line breaks it holds.
std::string QuotedField(std::string_view text);

// A decimal integer, an optional minus sign first.
std::optional<int64_t> Integer(std::string_view field);

// A decimal number with an optional fraction and exponent; finite.
std::optional<double> Decimal(std::string_view field);

// A latitude and a longitude that name a place on Earth.
bool IsPosition(double latitude, double longitude);

// "YYYY-MM-DD HH:MM:SS" as an OLE Automation date of the log: a UTC time converted to local time by the
// machine's time zone rules for that date, or a local time taken as it is.
bool UtcTime(std::string_view field, double* oleDate);
bool LocalTime(std::string_view field, double* oleDate);

} // namespace CsvFields
