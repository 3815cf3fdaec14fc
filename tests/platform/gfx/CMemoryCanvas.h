#pragma once

#include "platform/gfx/Gdi.h"

// A memory device context with a colour bitmap of its own, filled with one colour, for pixel tests.
class CMemoryCanvas {
public:
    CMemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
        : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateCompatibleBitmap(m_dc, width, height))
    {
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~CMemoryCanvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

    // The smallest rectangle holding every pixel that differs from `background`; empty when none does.
    RECT InkBounds(COLORREF background) const
    {
        BITMAP header;
        GetObjectW(m_bitmap, sizeof header, &header);
        RECT ink{header.bmWidth, header.bmHeight, 0, 0};
        for (int y = 0; y < header.bmHeight; ++y) {
            for (int x = 0; x < header.bmWidth; ++x) {
                if (At(x, y) == background)
                    continue;
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
        return ink.IsEmpty() ? RECT{} : ink;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};
