/*
 * Keeps the pixel vector at exactly width times height; resizing discards the old picture and
 * invalidates row pointers.
 */
#include "platform/gfx/CSurface.h"

CSurface::CSurface(int width, int height, uint32_t fill)
{
    Resize(width, height, fill);
}

uint32_t CSurface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return Row(y)[x];
}

void CSurface::SetPixel(int x, int y, uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    Row(y)[x] = rgb;
}

void CSurface::Resize(int width, int height, uint32_t fill)
{
    // Negative sizes become 0 before the multiplication, so -1 by 10 gives no pixels.
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
}
