#pragma once
// Number and date texts for the exports, appended straight to a string without printf, and the MAC
// address and UTF-16 helpers of platform/base they write with. Each gives the very bytes of the printf
// form named beside it, in the C locale (a point before the decimals), whatever the value's size.

#include "platform/base/MacText.h"
#include "platform/base/Utf16.h"

#include <cstdint>
#include <string>
#include <string_view>

// "%f": six decimals.
void AppendFixed6(std::string& out, double value);

// "%d" and "%u".
void AppendDecimal(std::string& out, int64_t value);

// "%0Nd" for a value that is not negative: at least width digits, zeros in front.
void AppendPadded(std::string& out, uint32_t value, int width);

// "%02x".
void AppendHexByte(std::string& out, uint8_t byte);

// UTF-16 text as UTF-8, a lone surrogate as U+FFFD.
std::string Utf8Text(std::u16string_view text);
