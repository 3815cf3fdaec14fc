#pragma once
// Number, MAC address and date texts for the exports, appended straight to a string without printf. Each
// gives the very bytes of the printf form named beside it, in the C locale (a point before the decimals),
// whatever the value's size.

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

// The six bytes as "%02x" each, separator between them: "00-11-22-33-44-55".
void AppendMac(std::string& out, const uint8_t* mac, char separator);

// UTF-16 text as UTF-8, a lone surrogate as U+FFFD.
std::string Utf8Text(std::u16string_view text);
