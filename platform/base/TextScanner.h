#pragma once
// The pieces every reader of the program's text formats takes apart a line with (the scenario, the GPS
// track, the input script, the CSV logs, the registry file, gpsd's messages, the command line): blanks
// trimmed, words split at blanks, and numbers that must fill their word and stay within bounds. Outside
// input comes through here, so nothing is read past the text given and a refused word leaves the value
// untouched.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <string_view>
#include <vector>

// What separates words unless a format says otherwise; a format that reads lines ending in "\r\n" adds
// the carriage return.
constexpr std::string_view kBlanks = " \t";

constexpr std::string_view TrimLeft(std::string_view text, std::string_view blanks = kBlanks)
{
    const size_t first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

constexpr std::string_view TrimRight(std::string_view text, std::string_view blanks = kBlanks)
{
    const size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

constexpr std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks)
{
    return TrimRight(TrimLeft(text, blanks), blanks);
}

// The next word of *rest, the blanks before it and the word itself taken off *rest; empty when only
// blanks are left.
constexpr std::string_view TakeWord(std::string_view* rest, std::string_view blanks = kBlanks)
{
    const std::string_view text = TrimLeft(*rest, blanks);
    const size_t end = std::min(text.find_first_of(blanks), text.size());
    *rest = text.substr(end);
    return text.substr(0, end);
}

// Every word of line, in order.
inline std::vector<std::string_view> SplitWords(std::string_view line, std::string_view blanks = kBlanks)
{
    std::vector<std::string_view> words;
    for (std::string_view word = TakeWord(&line, blanks); !word.empty(); word = TakeWord(&line, blanks))
        words.push_back(word);
    return words;
}

// A whole number of decimal digits, '-' in front only for a signed T, that fills text and lies in
// [min, max]. Blanks, '+', a base prefix or digits past T's range are refused.
template <std::integral T> bool ParseWholeNumber(std::string_view text, T min, T max, T* value)
{
    T parsed{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}

// Hexadecimal digits only, either case, that fill text and fit T: "00A0c6" but not "0x1f", "+1" or "".
template <std::unsigned_integral T> bool ParseHexNumber(std::string_view text, T* value)
{
    T parsed{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, parsed, 16);
    if (error != std::errc() || stop != end)
        return false;
    *value = parsed;
    return true;
}

// A finite decimal number ("12", "-0.5", "1e3") that fills text and lies in [min, max]; "inf", "nan"
// and numbers beyond a double's range are refused.
inline bool ParseRealNumber(std::string_view text, double min, double max, double* value)
{
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end || !std::isfinite(parsed) || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}
