#pragma once
// The network list's font size in pixels for a stored FontSize setting: 10 to 20 as stored, 12 for any
// other value (only a hand-edited settings file holds one). The page's font, the stars and the signal
// bars all follow it, so a stray value can neither misdraw the rows nor make a paint endless.

#include <cstdint>

constexpr int kDefaultListFontSize = 12;

constexpr int ListFontSize(int32_t stored)
{
    return stored < 10 || stored > 20 ? kDefaultListFontSize : static_cast<int>(stored);
}
