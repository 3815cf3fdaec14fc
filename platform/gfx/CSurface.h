#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <vector>

// A 32-bit pixel surface: width x height pixels, row after row, each pixel 0x00RRGGBB.
class CSurface {
public:
    CSurface() = default;
    CSurface(int width, int height, uint32_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }

    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }

    // Pixel access outside the surface reads 0 and writes nothing.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgb);

    void Resize(int width, int height, uint32_t fill = 0);

    // A surface pixel from a COLORREF (0x00BBGGRR) and back.
    static uint32_t FromColorRef(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }
    static COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
