/*
 * Does per-channel arithmetic on COLORREF values and keeps no state between calls.
 */
#include "ui/controls/ControlColors.h"

#include "platform/gfx/Gdi.h"

namespace {
BYTE Lighten(BYTE c)
{
    return static_cast<BYTE>(c + (255 - c) / 2);
}

BYTE Shade(BYTE v, double f)
{
    double shaded = v - v * f;
    // Clamps before the cast below, because a BYTE cannot hold a larger result: v = 200 with f =
    // -0.5 gives 300, so 255 is returned.
    if (f < 0 && static_cast<int>((1 - f) * v) > 254)
        return 255;
    return static_cast<BYTE>(shaded);
}
} // namespace

COLORREF GetLightCaptionColor()
{
    COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    return RGB(Lighten(GetRValue(caption)), Lighten(GetGValue(caption)), Lighten(GetBValue(caption)));
}

COLORREF ShadeColor(COLORREF color, double f)
{
    bool darker = f > 0 && f <= 1;
    bool lighter = f >= -1 && f < 0;
    if (!darker && !lighter)
        return color;
    return RGB(Shade(GetRValue(color), f), Shade(GetGValue(color), f), Shade(GetBValue(color), f));
}

COLORREF AverageColor(COLORREF a, COLORREF b)
{
    // The channels add as int, so 255 + 255 makes 510 before the halving instead of wrapping.
    return RGB(static_cast<BYTE>((GetRValue(a) + GetRValue(b)) / 2),
               static_cast<BYTE>((GetGValue(a) + GetGValue(b)) / 2),
               static_cast<BYTE>((GetBValue(a) + GetBValue(b)) / 2));
}
