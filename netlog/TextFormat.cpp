/*
 * Appends numbers and converted text to the caller's string, keeping what it already holds.
 * Numbers are formed by std::to_chars in a stack buffer; it writes no terminator, so its end
 * pointer marks where the text stops.
 */
#include "netlog/TextFormat.h"

#include "platform/base/Utf8.h"

#include <charconv>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Wide enough for the largest double with six decimals: 309 digits, the sign, the point and the decimals.
constexpr size_t kFixedChars = 320;

} // namespace

void AppendFixed6(std::string& out, double value)
{
    char text[kFixedChars];
    // The result is not tested because the buffer always suffices: at most 309 + 1 + 1 + 6 = 317
    // characters.
    const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    out.append(text, end.ptr);
}

void AppendDecimal(std::string& out, int64_t value)
{
    char text[24];
    const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    out.append(text, end.ptr);
}

void AppendPadded(std::string& out, uint32_t value, int width)
{
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    const int digits = static_cast<int>(end.ptr - text);
    // With width 2, 7 becomes "07", while 123 is appended whole.
    if (digits < width)
        out.append(static_cast<size_t>(width - digits), '0');
    out.append(text, end.ptr);
}

void AppendHexByte(std::string& out, uint8_t byte)
{
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

std::string Utf8Text(std::u16string_view text)
{
    std::string out;
    ForEachCharacter(text, [&](char32_t c) { AppendUtf8(out, c); });
    return out;
}
