/*
 * Draws by writing straight into surface rows after cutting each request to the clip. The
 * constructor narrows the clip to the surface's bounds, and that is what keeps the unchecked Row
 * pointers in range. Lines are built from SetPixel and FillRect. Copies pass through ClipCopy,
 * which trims source and destination together, and coverage masks are mixed in with Blend.
 */
#include "platform/gfx/CPainter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The surface is held by reference and must outlive the painter. The clip is worked out once, so
// the surface must not shrink while the painter is in use.
CPainter::CPainter(CSurface& surface, const RECT& clip)
    : m_surface(surface), m_clip(IntersectRects(clip, surface.Bounds()))
{
}

void CPainter::FillRect(const RECT& rect, uint32_t rgb)
{
    const RECT r = IntersectRects(rect, m_clip);
    if (r.IsEmpty())
        return;
    // Rows that span the whole surface lie back to back: one run fills them all.
    if (r.left == 0 && r.right == m_surface.Width()) {
        std::fill_n(m_surface.Row(r.top), static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()), rgb);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(m_surface.Row(y) + r.left, r.Width(), rgb);
}

void CPainter::SetPixel(int x, int y, uint32_t rgb)
{
    if (m_clip.Contains(POINT{x, y}))
        m_surface.Row(y)[x] = rgb;
}

// Bresenham's method: dx is kept positive and dy negative, and err tells which axis moves next.
// From (0,0) to (4,2), err starts at 2 and the pixels are (0,0), (1,1), (2,1) and (3,2). Equal end
// points draw nothing. Dashes count steps, not distance.
void CPainter::DrawLine(POINT from, POINT to, uint32_t rgb, int width, bool dashed)
{
    constexpr int kDashOn = 18;
    constexpr int kDashPeriod = 24;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    // Width 3 covers x-1 to x+1; an even width reaches one pixel further right and down, so 4
    // covers x-1 to x+2.
    const int half = (width - 1) / 2;
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    for (int step = 0; x != to.x || y != to.y; ++step) {
        if (!dashed || step % kDashPeriod < kDashOn) {
            if (width <= 1)
                SetPixel(x, y, rgb);
            else
                FillRect(RECT{x - half, y - half, x - half + width, y - half + width}, rgb);
        }
        // Taken before err changes, so both tests see the same error and one step can move
        // diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

bool CPainter::ClipCopy(const CSurface& src, RECT* srcRect, POINT* dest) const
{
    RECT from = IntersectRects(*srcRect, src.Bounds());
    if (from.IsEmpty())
        return false;
    // Whatever was cut from the source's left or top shifts the destination equally: a source left
    // of -3 with dest.x 10 becomes 0 and 13.
    POINT to{dest->x + (from.left - srcRect->left), dest->y + (from.top - srcRect->top)};
    const RECT landing{to.x, to.y, to.x + from.Width(), to.y + from.Height()};
    const RECT visible = IntersectRects(landing, m_clip);
    if (visible.IsEmpty())
        return false;
    from.left += visible.left - landing.left;
    from.top += visible.top - landing.top;
    from.right = from.left + visible.Width();
    from.bottom = from.top + visible.Height();
    *srcRect = from;
    *dest = POINT{visible.left, visible.top};
    return true;
}

void CPainter::Copy(const CSurface& src, const RECT& srcRect, POINT dest)
{
    RECT from = srcRect;
    if (!ClipCopy(src, &from, &dest))
        return;
    const int w = from.Width();
    const int h = from.Height();
    const size_t bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    // Rows run bottom-up when the destination lies below the source on the same surface, so that no
    // row is overwritten before it has been read; memmove handles the overlap within a row.
    const bool upward = &src == &m_surface && dest.y > from.top;
    for (int i = 0; i < h; ++i) {
        const int y = upward ? h - 1 - i : i;
        std::memmove(m_surface.Row(dest.y + y) + dest.x, src.Row(from.top + y) + from.left, bytes);
    }
}

uint32_t CPainter::Blend(uint32_t dest, uint32_t src, uint32_t alpha)
{
    // Red and blue share one multiply, 16 bits apart, green takes another; no lane can carry into the
    // next because src * alpha + dest * (255 - alpha) stays below 65536. The division by 255 is rounded.
    const uint32_t inverse = 255 - alpha;
    // The added 128 in each lane, with the shifts below, rounds the division by 255: 255 at alpha
    // 128 over 0 gives 32640, then 32768, then 128.
    uint32_t rb = (src & 0xFF00FF) * alpha + (dest & 0xFF00FF) * inverse + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = (src & 0x00FF00) * alpha + (dest & 0x00FF00) * inverse + 0x008000;
    // Needs no inner mask as red and blue do: the bits shifted below green meet only zeros and
    // cannot carry.
    g = ((g + (g >> 8)) >> 8) & 0x00FF00;
    return rb | g;
}

void CPainter::BlendPixel(int x, int y, uint32_t rgb, uint32_t alpha)
{
    if (!m_clip.Contains(POINT{x, y}))
        return;
    uint32_t& d = m_surface.Row(y)[x];
    d = alpha == 255 ? rgb : Blend(d, rgb, alpha);
}

void CPainter::BlendCoverage(const uint8_t* coverage, int w, int h, POINT reference, int offsetX, int offsetY,
                             uint32_t rgb, int quarterTurns)
{
    if (quarterTurns == 0) {
        const int left = reference.x + offsetX;
        const int top = reference.y + offsetY;
        const RECT visible = IntersectRects(RECT{left, top, left + w, top + h}, m_clip);
        for (int y = visible.top; y < visible.bottom; ++y) {
            // Offset by -left so that c and d are both indexed by the surface's x.
            const uint8_t* c = coverage + static_cast<size_t>(y - top) * static_cast<size_t>(w) - left;
            uint32_t* d = m_surface.Row(y);
            for (int x = visible.left; x < visible.right; ++x) {
                const uint32_t a = c[x];
                if (a == 255)
                    d[x] = rgb;
                else if (a != 0)
                    d[x] = Blend(d[x], rgb, a);
            }
        }
        return;
    }
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const uint32_t a = coverage[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
            if (a == 0)
                continue;
            const int u = offsetX + i;
            const int v = offsetY + j;
            // The extra -1 turns whole pixel cells, not points: after one turn the cell at u = 0,
            // v = 0 lies just above the reference point, at y - 1.
            if (quarterTurns == 1)
                BlendPixel(reference.x + v, reference.y - u - 1, rgb, a);
            else if (quarterTurns == 2)
                BlendPixel(reference.x - u - 1, reference.y - v - 1, rgb, a);
            else
                BlendPixel(reference.x - v - 1, reference.y + u, rgb, a);
        }
    }
}
