#pragma once
// JSON strings. Writing text as one, for the GeoJSON export and the window dumps: UTF-8 between double
// quotes, '"' and '\' escaped, control characters and the two line separators JavaScript refuses inside
// a string (U+2028, U+2029) as \uXXXX, and a surrogate without its partner as U+FFFD. Whatever the text,
// the result is one well-formed string that cannot end early.

#include "platform/base/HexDigit.h"
#include "platform/base/Utf16.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <optional>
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

// The text of a JSON string value as UTF-8, its escapes undone (a \u escape of half a surrogate pair
// as U+FFFD); nullopt for a value that is no string.
inline std::optional<std::string> JsonUnquoted(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        char c = value[i];
        if (c != '\\' || i + 2 >= value.size()) {
            text += c;
            continue;
        }
        c = value[++i];
        if (c == 'u' && i + 4 < value.size()) {
            char32_t unit = 0;
            for (int k = 1; k <= 4; ++k)
                unit = unit * 16 + static_cast<char32_t>(std::max(0, HexDigit(value[i + k])));
            AppendUtf8(text, IsSurrogate(unit) ? kReplacementCharacter : unit);
            i += 4;
        } else {
            const std::string_view plain = "\"\\/bfnrt";
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            const size_t at = plain.find(c);
            text += at == std::string_view::npos ? c : meant[at];
        }
    }
    return text;
}
