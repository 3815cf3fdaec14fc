/*
 * Keeps one memory DC for a control's painting and swaps in a new bitmap when the size changes.
 */
#include "ui/controls/OffscreenSurface.h"

#include "platform/framework/CClientDC.h"

#include <algorithm>

bool FitOffscreenSurface(CWnd& wnd, CDC& dc, CBitmap& bitmap, HBITMAP& oldBitmap, SIZE& size, SIZE wanted)
{
    wanted = SIZE{std::max<LONG>(wanted.cx, 1), std::max<LONG>(wanted.cy, 1)};
    if (dc.GetSafeHdc() && size == wanted)
        return true;
    CClientDC window(&wnd);
    if (!dc.GetSafeHdc()) {
        if (!dc.CreateCompatibleDC(&window))
            return false;
    } else if (oldBitmap) {
        dc.SelectObject(oldBitmap);
    }
    if (!bitmap.CreateCompatibleBitmap(&window, wanted.cx, wanted.cy)) {
        // A zero size matches no wanted size, which is at least 1 by 1, so the next call tries
        // again.
        size = SIZE{};
        return false;
    }
    HGDIOBJ previous = dc.SelectObject(&bitmap);
    if (!oldBitmap)
        oldBitmap = static_cast<HBITMAP>(previous);
    size = wanted;
    return true;
}
