#pragma once
// Comparison ignoring case by ASCII rules, as the registry and the window classes compare names: only
// A-Z and a-z fold, so a result never depends on the locale. Narrow and wide text compare unit by unit.

#include "platform/base/WString.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

template <typename Char> constexpr Char AsciiLower(Char c)
{
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char> constexpr Char AsciiUpper(Char c)
{
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

namespace AsciiCaseDetail {

template <typename CharA, typename CharB>
constexpr int Compare(std::basic_string_view<CharA> a, std::basic_string_view<CharB> b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = AsciiLower(static_cast<std::make_unsigned_t<CharA>>(a[i]));
        const auto y = AsciiLower(static_cast<std::make_unsigned_t<CharB>>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace AsciiCaseDetail

// Below zero, zero or above zero as a sorts before, equal to or after b, ignoring ASCII case.
constexpr int CompareIgnoringCase(WStringView a, WStringView b)
{
    return AsciiCaseDetail::Compare(a, b);
}

constexpr bool EqualsIgnoringCase(WStringView a, WStringView b)
{
    return a.size() == b.size() && AsciiCaseDetail::Compare(a, b) == 0;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiCaseDetail::Compare(a, b) == 0;
}

// A wide name against a narrow one, each unit of b taken as the code unit of the same value.
constexpr bool EqualsIgnoringCase(WStringView a, std::string_view b)
{
    return a.size() == b.size() && AsciiCaseDetail::Compare(a, b) == 0;
}

// True when needle occurs anywhere in text, ignoring ASCII case: ".qdl" is found in "DRIVE.QDL".
template <typename Char>
constexpr bool ContainsIgnoringCase(std::basic_string_view<Char> text, std::basic_string_view<Char> needle)
{
    if (needle.size() > text.size())
        return false;
    for (size_t start = 0; start + needle.size() <= text.size(); ++start)
        if (AsciiCaseDetail::Compare(text.substr(start, needle.size()), needle) == 0)
            return true;
    return false;
}
