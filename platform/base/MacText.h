#pragma once
// A MAC address as text: six two-digit hexadecimal bytes joined by a separator. Files are read with
// colons in either case, "00:1a:2B:3c:4d:5e", and nothing else; the exports and the CLI write lower case
// with the separator their format uses.

#include "platform/base/HexDigit.h"
#include "platform/base/Types.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

constexpr bool ParseMacText(std::string_view text, std::array<BYTE, 6>* mac)
{
    if (text.size() != 17)
        return false;
    std::array<BYTE, 6> bytes{};
    for (size_t i = 0; i < 6; ++i) {
        const int byte = HexByte(text[i * 3], text[i * 3 + 1]);
        if (byte < 0 || (i < 5 && text[i * 3 + 2] != ':'))
            return false;
        bytes[i] = static_cast<BYTE>(byte);
    }
    *mac = bytes;
    return true;
}

// The six bytes at mac as two lower-case digits each, separator between them: "00-1a-2b-3c-4d-5e".
inline void AppendMac(std::string& out, const BYTE* mac, char separator)
{
    constexpr char kDigits[] = "0123456789abcdef";
    char text[17];
    for (int i = 0; i < 6; ++i) {
        text[3 * i] = kDigits[mac[i] >> 4];
        text[3 * i + 1] = kDigits[mac[i] & 0xF];
        if (i < 5)
            text[3 * i + 2] = separator;
    }
    out.append(text, sizeof(text));
}
