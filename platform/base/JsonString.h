#pragma once
// Writing text as a JSON string, for the GeoJSON export and the window dumps: UTF-8 between double
// quotes, '"' and '\' escaped, control characters and the two line separators JavaScript refuses inside
// a string (U+2028, U+2029) as \uXXXX, and a surrogate without its partner as U+FFFD. Whatever the text,
// the result is one well-formed string that cannot end early.

#include "platform/base/Utf16.h"
#include "platform/base/Utf8.h"

#include <string>
#include <string_view>

inline std::string JsonQuoted(std::u16string_view text)
{
    std::string out = "\"";
    ForEachCharacter(text, [&](char32_t c) {
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x2028 || c == 0x2029) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += "0123456789abcdef"[c >> shift & 0xF];
        } else {
            AppendUtf8(out, c);
        }
    });
    return out + "\"";
}
