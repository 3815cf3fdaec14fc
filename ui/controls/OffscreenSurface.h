#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

// Makes dc a memory context compatible with the window's, drawing into bitmap at `wanted` pixels, made
// once and made again only when the wanted size changes; oldBitmap keeps what dc held before, to select
// back when the control goes. False when no surface can be had.
bool FitOffscreenSurface(CWnd& wnd, CDC& dc, CBitmap& bitmap, HBITMAP& oldBitmap, SIZE& size, SIZE wanted);
