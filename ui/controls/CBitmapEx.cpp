/*
 * Both public draws go through Blit, which selects the bitmap into a temporary memory context and
 * copies it unscaled to the given point.
 */
#include "ui/controls/CBitmapEx.h"

void CBitmapEx::Draw(CDC* pDC, int x, int y)
{
    Blit(pDC, x, y, false, 0);
}

void CBitmapEx::DrawTransparent(CDC* pDC, int x, int y, COLORREF crTransparent)
{
    Blit(pDC, x, y, true, crTransparent);
}

void CBitmapEx::Blit(CDC* pDC, int x, int y, bool transparent, COLORREF key)
{
    BITMAP header;
    if (!pDC || !GetBitmap(&header))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    HGDIOBJ previous = memory.SelectObject(this);
    if (!previous)
        return;
    int w = header.bmWidth;
    int h = header.bmHeight;
    if (transparent)
        pDC->TransparentImage(x, y, w, h, &memory, 0, 0, w, h, key);
    else
        pDC->BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
    // Deselected before the context goes, since a bitmap still selected cannot be deleted.
    memory.SelectObject(previous);
}
