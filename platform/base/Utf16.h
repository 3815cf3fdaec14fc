#pragma once
// Walking UTF-16 text by characters. A character above U+FFFF takes two units, a high surrogate
// (D800-DBFF) and then a low one (DC00-DFFF). A surrogate without its partner names no character: each
// reader decides what stands for it (U+FFFD, a dash in an export, a byte of a file name), so the walk
// hands it over as itself. No helper reads past the text it is given.

#include <cstddef>
#include <string>
#include <string_view>

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

constexpr bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// True when text[at] and text[at + 1] are a high and a low surrogate, one character together.
constexpr bool StartsSurrogatePair(std::u16string_view text, size_t at)
{
    return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]);
}

// The character that starts at text[*at] (*at < text.size()), with *at moved past it. A surrogate
// without its partner comes back as itself, one unit long.
constexpr char32_t TakeCodePoint(std::u16string_view text, size_t* at)
{
    const char16_t unit = text[*at];
    if (!StartsSurrogatePair(text, *at)) {
        *at += 1;
        return unit;
    }
    const char16_t low = text[*at + 1];
    *at += 2;
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Calls visit(char32_t) for each character of text; a surrogate without its partner comes as U+FFFD.
template <typename Visit> constexpr void ForEachCharacter(std::u16string_view text, Visit&& visit)
{
    for (size_t at = 0; at < text.size();) {
        const char32_t c = TakeCodePoint(text, &at);
        visit(IsSurrogate(c) ? kReplacementCharacter : c);
    }
}

// How many units code point cp (at most U+10FFFF) takes in UTF-16.
constexpr size_t Utf16Length(char32_t cp)
{
    return cp >= 0x10000 ? 2 : 1;
}

// Writes cp's Utf16Length(cp) units at out; returns how many.
constexpr size_t PutUtf16(char32_t cp, char16_t* out)
{
    if (cp < 0x10000) {
        out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    out[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return 2;
}

inline void AppendUtf16(std::u16string& out, char32_t cp)
{
    char16_t units[2];
    out.append(units, PutUtf16(cp, units));
}
