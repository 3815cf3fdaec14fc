#pragma once
// A MAC address as text files write it: six two-digit hexadecimal bytes (either case) joined by colons,
// "00:1a:2B:3c:4d:5e", and nothing else.

#include "platform/base/HexDigit.h"
#include "platform/base/Types.h"

#include <array>
#include <cstddef>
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
