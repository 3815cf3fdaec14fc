#pragma once

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"

// One bitmap from the program's resources, drawn whole at a point: opaque, or with one key colour left
// out. The object owns the bitmap attached to it and deletes it with itself.
class CBitmapEx : public CBitmap {
public:
    // Both draw nothing without a bitmap or a context to draw on; clipping is that of pDC.
    void Draw(CDC* pDC, int x, int y);
    void DrawTransparent(CDC* pDC, int x, int y, COLORREF crTransparent);

private:
    void Blit(CDC* pDC, int x, int y, bool transparent, COLORREF key);
};
