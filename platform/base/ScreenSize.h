#pragma once
// A screen size as the command line and the input scripts write it, "WIDTHxHEIGHT" ("240x320"): each
// side decimal digits only, from kMinScreenSide to kMaxScreenSide pixels.

#include "platform/base/TextScanner.h"

#include <string_view>

constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 4096;

// False, with width and height untouched, for any other text.
inline bool ParseScreenSize(std::string_view text, int* width, int* height)
{
    const size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseWholeNumber(text.substr(0, x), kMinScreenSide, kMaxScreenSide, &w) ||
        !ParseWholeNumber(text.substr(x + 1), kMinScreenSide, kMaxScreenSide, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}
