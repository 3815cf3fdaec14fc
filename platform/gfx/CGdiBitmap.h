#pragma once

#include "platform/gfx/CGdiDrawingObject.h"
#include "platform/gfx/CSurface.h"

class CDeviceContext;

// A bitmap: its pixels are always kept as a 32-bit surface; bitsPerPixel is the depth it was made with
// and reports. A monochrome bitmap (1 bit per pixel) holds only black (0 bits) and white (1 bits).
class CGdiBitmap : public CGdiDrawingObject {
public:
    CGdiBitmap(int width, int height, int bitsPerPixel)
        : CGdiDrawingObject(Kind::Bitmap), m_pixels(width, height, 0), m_bitsPerPixel(bitsPerPixel)
    {
    }

    CSurface& Pixels() { return m_pixels; }
    const CSurface& Pixels() const { return m_pixels; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    bool IsMonochrome() const { return m_bitsPerPixel == 1; }

    // A bitmap is selected into at most one device context at a time.
    CDeviceContext* SelectedInto() const { return m_selectedInto; }
    void SetSelectedInto(CDeviceContext* dc) { m_selectedInto = dc; }

private:
    CSurface m_pixels;
    int m_bitsPerPixel;
    CDeviceContext* m_selectedInto = nullptr;
};
