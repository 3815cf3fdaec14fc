#pragma once

#include "platform/base/Geometry.h"
#include "platform/gfx/CSurface.h"

#include <algorithm>
#include <cstdint>

// Pixel operations on one surface, every one clipped to a rectangle of that surface (already narrowed to
// the surface's bounds), in surface pixels and 0x00RRGGBB colours. Device contexts translate their
// logical coordinates and colours and hand the work to a painter.
class CPainter {
public:
    CPainter(CSurface& surface, const RECT& clip);

    const RECT& Clip() const { return m_clip; }

    void FillRect(const RECT& rect, uint32_t rgb);
    void SetPixel(int x, int y, uint32_t rgb);
    // The end point is not drawn. A dashed line runs 18 pixels on and 6 off.
    void DrawLine(POINT from, POINT to, uint32_t rgb, int width, bool dashed);

    // Copies srcRect of src so that its top-left lands on dest. Correct when src is this painter's
    // surface and the two rectangles overlap.
    void Copy(const CSurface& src, const RECT& srcRect, POINT dest);

    // Like Copy, but each pixel becomes combine(source pixel, destination pixel).
    template <class Combine> void CopyCombined(const CSurface& src, const RECT& srcRect, POINT dest, Combine combine);

    // Copies srcRect onto destRect, stretching by the nearest pixel, leaving out source pixels equal
    // to key. Source pixels pass through convert first (monochrome expansion).
    template <class Convert>
    void CopyTransparent(const CSurface& src, const RECT& srcRect, const RECT& destRect, uint32_t key, Convert convert);

    // Blends an 8-bit coverage mask of w x h (row after row) in colour rgb. (offsetX, offsetY) is the
    // mask's top-left relative to the reference point in unturned text coordinates; quarterTurns turns
    // the whole thing counterclockwise about the reference point.
    void BlendCoverage(const uint8_t* coverage, int w, int h, POINT reference, int offsetX, int offsetY, uint32_t rgb,
                       int quarterTurns);

    static uint32_t Blend(uint32_t dest, uint32_t src, uint32_t alpha);

private:
    // The part of srcRect (inside src) that lands inside the clip when its top-left goes to dest;
    // false when nothing does. Adjusts both.
    bool ClipCopy(const CSurface& src, RECT* srcRect, POINT* dest) const;
    void BlendPixel(int x, int y, uint32_t rgb, uint32_t alpha);

    CSurface& m_surface;
    RECT m_clip;
};

template <class Combine>
void CPainter::CopyCombined(const CSurface& src, const RECT& srcRect, POINT dest, Combine combine)
{
    RECT from = srcRect;
    if (!ClipCopy(src, &from, &dest))
        return;
    const int w = from.Width();
    const int h = from.Height();
    // A copy of the source rows first when they live on this surface, so that overlap cannot feed
    // already-written pixels back in.
    CSurface staged;
    const CSurface* source = &src;
    if (&src == &m_surface) {
        staged.Resize(w, h);
        for (int y = 0; y < h; ++y)
            std::copy_n(src.Row(from.top + y) + from.left, w, staged.Row(y));
        source = &staged;
        from = RECT{0, 0, w, h};
    }
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = source->Row(from.top + y) + from.left;
        uint32_t* d = m_surface.Row(dest.y + y) + dest.x;
        for (int x = 0; x < w; ++x)
            d[x] = combine(s[x], d[x]) & 0x00FFFFFF;
    }
}

template <class Convert>
void CPainter::CopyTransparent(const CSurface& src, const RECT& srcRect, const RECT& destRect, uint32_t key,
                               Convert convert)
{
    const int sw = srcRect.Width();
    const int sh = srcRect.Height();
    const int dw = destRect.Width();
    const int dh = destRect.Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    RECT visible = IntersectRects(destRect, m_clip);
    if (visible.IsEmpty())
        return;
    CSurface staged;
    const CSurface* source = &src;
    if (&src == &m_surface) {
        staged = src;
        source = &staged;
    }
    for (int y = visible.top; y < visible.bottom; ++y) {
        const int sy = srcRect.top + static_cast<int>(static_cast<int64_t>(y - destRect.top) * sh / dh);
        if (sy < 0 || sy >= source->Height())
            continue;
        const uint32_t* s = source->Row(sy);
        uint32_t* d = m_surface.Row(y);
        for (int x = visible.left; x < visible.right; ++x) {
            const int sx = srcRect.left + static_cast<int>(static_cast<int64_t>(x - destRect.left) * sw / dw);
            if (sx < 0 || sx >= source->Width())
                continue;
            const uint32_t pixel = convert(s[sx]);
            if (pixel != key)
                d[x] = pixel;
        }
    }
}
