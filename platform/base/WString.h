#pragma once
// UTF-16 strings, the program's text type. Fixed buffers of WCHAR are zero-terminated; the helpers
// below never read past the capacity they are given.

#include "platform/base/Types.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

using WString = std::u16string;
using WStringView = std::u16string_view;

// Length of a zero-terminated UTF-16 text, looking at no more than capacity units.
inline size_t WStrLen(const WCHAR* text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n] != 0)
        ++n;
    return n;
}

// The text of a fixed buffer, up to its first zero or its capacity.
inline WString WStrFromBuffer(const WCHAR* text, size_t capacity)
{
    return WString(text, WStrLen(text, capacity));
}

// Copies text into a buffer of capacity units (capacity >= 1), cutting it when needed; the buffer is
// always zero-terminated afterwards. Returns the number of units copied.
inline size_t WStrCopy(WCHAR* buffer, size_t capacity, WStringView text)
{
    if (capacity == 0)
        return 0;
    size_t n = std::min(text.size(), capacity - 1);
    text.copy(buffer, n);
    buffer[n] = 0;
    return n;
}

// An ASCII literal as UTF-16, for texts the program builds itself.
inline WString WStrFromAscii(std::string_view ascii)
{
    return WString(ascii.begin(), ascii.end());
}
