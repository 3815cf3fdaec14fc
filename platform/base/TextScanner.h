#pragma once
// The pieces every reader of the program's text formats takes apart a line with (the scenario, the GPS
// track, the input script, the CSV logs, the command line): numbers that must fill their word and stay
// within bounds. Outside input comes through here, so nothing is read past the text given and a refused
// word leaves the value untouched.

#include <charconv>
#include <cmath>
#include <concepts>
#include <string_view>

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
