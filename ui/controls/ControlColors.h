#pragma once
// Colour rules that the dialogs and the drawn controls share.

#include "platform/base/Color.h"

// The active caption's system colour, halfway to white: each channel c becomes c + (255 - c) / 2.
// Read from the system on every call, so a changed colour scheme shows at the next repaint.
COLORREF GetLightCaptionColor();

// Each channel v becomes v - v * f, truncated: darker for f in (0, 1], lighter for f in [-1, 0) (a
// channel that would exceed 254 becomes 255). Any other f leaves the colour as it is.
COLORREF ShadeColor(COLORREF color, double f);

// The two colours averaged per channel, rounding down.
COLORREF AverageColor(COLORREF a, COLORREF b);
