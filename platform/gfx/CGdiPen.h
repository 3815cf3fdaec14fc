#pragma once

#include "platform/base/Color.h"
#include "platform/gfx/CGdiDrawingObject.h"

// A cosmetic pen: solid, dashed or null, one or more pixels wide (width 0 draws one pixel).
class CGdiPen : public CGdiDrawingObject {
public:
    CGdiPen(int style, int width, COLORREF color)
        : CGdiDrawingObject(Kind::Pen), m_style(style), m_width(width < 1 ? 1 : width), m_color(color)
    {
    }

    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }

private:
    int m_style;
    int m_width;
    COLORREF m_color;
};
