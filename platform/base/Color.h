/*
 * Packs three colour bytes into one DWORD with red lowest, and takes them apart again: RGB(0x12,
 * 0x34, 0x56) is 0x00563412.
 */
#pragma once
// Colours as the drawing services take them: 0x00BBGGRR.

#include "platform/base/Types.h"

using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Differs from whatever RGB returns, whose top byte is 0.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
