/*
 * Paints push buttons, check boxes and scroll arrows from filled rectangles and lines in system
 * colours. Draw picks the painter from the type and the low byte of the state, while the higher
 * bits carry flags such as pushed or inactive. Borders are built by nesting DrawEdges calls, each
 * returning the rectangle left inside for the next step. A scroll arrow is a push button with a
 * triangle painted over it.
 */
#include "platform/gfx/CFrameControl.h"

#include "platform/gfx/CDeviceContext.h"
#include "platform/gfx/CSysColorTable.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace {

constexpr UINT kKindMask = 0x00FF;

COLORREF Sys(int index)
{
    return CSysColorTable::Instance().Get(index);
}

} // namespace

bool CFrameControl::Draw(CDeviceContext& dc, const RECT& rect, UINT type, UINT state)
{
    // An empty rectangle counts as drawn, whatever the type.
    if (rect.IsEmpty())
        return true;
    const UINT kind = state & kKindMask;
    if (type == DFC_BUTTON && kind == DFCS_BUTTONPUSH) {
        DrawPushButton(dc, rect, state);
        return true;
    }
    if (type == DFC_BUTTON && kind == DFCS_BUTTONCHECK) {
        DrawCheckBox(dc, rect, state);
        return true;
    }
    if (type == DFC_SCROLL)
        return DrawScrollArrow(dc, rect, state);
    return false;
}

// Right and bottom are exclusive. The top and left edges stop one pixel short, so the top-right
// and bottom-left corners take the bottomRight colour. For a 10 by 10 rectangle at 0 the top edge
// covers x 0 to 8, and the result is 1, 1, 9, 9.
RECT CFrameControl::DrawEdges(CDeviceContext& dc, const RECT& rect, int topLeft, int bottomRight)
{
    const RECT& r = rect;
    dc.FillRect(RECT{r.left, r.top, r.right - 1, r.top + 1}, Sys(topLeft));
    dc.FillRect(RECT{r.left, r.top, r.left + 1, r.bottom - 1}, Sys(topLeft));
    dc.FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, Sys(bottomRight));
    dc.FillRect(RECT{r.right - 1, r.top, r.right, r.bottom}, Sys(bottomRight));
    return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void CFrameControl::DrawPushButton(CDeviceContext& dc, RECT rect, UINT state)
{
    // Flat is tested first and so wins over pushed. Each call narrows the local copy of the
    // rectangle, and the face colour then fills what is left.
    if ((state & DFCS_FLAT) != 0) {
        rect = DrawEdges(dc, rect, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    } else if ((state & DFCS_PUSHED) != 0) {
        rect = DrawEdges(dc, rect, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
        rect = DrawEdges(dc, rect, COLOR_BTNSHADOW, COLOR_BTNFACE);
    } else {
        rect = DrawEdges(dc, rect, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        rect = DrawEdges(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    }
    dc.FillRect(rect, Sys(COLOR_BTNFACE));
}

void CFrameControl::DrawCheckBox(CDeviceContext& dc, const RECT& rect, UINT state)
{
    // The box is the largest square that fits, centred: in 20 by 13 the side is 13 and the box
    // starts 3 pixels in.
    const LONG side = std::min(rect.Width(), rect.Height());
    const LONG left = rect.left + (rect.Width() - side) / 2;
    const LONG top = rect.top + (rect.Height() - side) / 2;
    RECT box = DrawEdges(dc, RECT{left, top, left + side, top + side}, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    const bool dimmed = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    dc.FillRect(box, Sys(dimmed ? COLOR_BTNFACE : COLOR_WINDOW));
    if ((state & DFCS_CHECKED) == 0)
        return;
    // The mark: a short stroke down to the lower third and a long one up to the top right, two pixels
    // thick, inside the box with a margin of a fifth of its size.
    const LONG n = box.Width();
    // For a 13-pixel square n is 11, which puts the points at (2, 5), (4, 7) and (9, 1) within the
    // box.
    const POINT a{box.left + n * 2 / 10, box.top + n * 5 / 10};
    const POINT b{box.left + n * 4 / 10, box.top + n * 7 / 10};
    const POINT c{box.left + n * 8 / 10 + 1, box.top + n * 2 / 10 - 1};
    const COLORREF ink = Sys((state & DFCS_INACTIVE) != 0 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    for (LONG dy = 0; dy < 2; ++dy) {
        dc.Line(POINT{a.x, a.y + dy}, POINT{b.x, b.y + dy}, ink);
        dc.Line(POINT{b.x, b.y + dy}, POINT{c.x, c.y + dy}, ink);
    }
}

bool CFrameControl::DrawScrollArrow(CDeviceContext& dc, const RECT& rect, UINT state)
{
    const UINT direction = state & kKindMask;
    // The four directions are numbered from 0 up to DFCS_SCROLLRIGHT. Higher kinds are refused
    // before anything is painted, as Draw's false result promises.
    if (direction > DFCS_SCROLLRIGHT)
        return false;
    DrawPushButton(dc, rect, state);
    const COLORREF ink = Sys((state & DFCS_INACTIVE) != 0 ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // A pushed arrow moves one pixel right and down along with the sunken face.
    const LONG shift = (state & DFCS_PUSHED) != 0 ? 1 : 0;
    const LONG cx = rect.left + rect.Width() / 2 + shift;
    const LONG cy = rect.top + rect.Height() / 2 + shift;
    // A quarter of the shorter side, but at least one row, so a tiny button still shows a mark. A
    // 16-pixel button gets 4 rows, 1, 3, 5 and 7 pixels wide.
    const LONG size = std::max<LONG>(1, std::min(rect.Width(), rect.Height()) / 4);
    // A triangle of `size` rows, one pixel wider on each side per row, its tip towards the direction.
    for (LONG i = 0; i < size; ++i) {
        // Centres the triangle on the button: 4 rows run from -2 to 1. Up and left add this
        // offset, down and right subtract it, which mirrors the tip to the other side.
        const LONG along = i - size / 2;
        switch (direction) {
        case DFCS_SCROLLUP:
            dc.FillRect(RECT{cx - i, cy + along, cx + i + 1, cy + along + 1}, ink);
            break;
        case DFCS_SCROLLDOWN:
            dc.FillRect(RECT{cx - i, cy - along, cx + i + 1, cy - along + 1}, ink);
            break;
        case DFCS_SCROLLLEFT:
            dc.FillRect(RECT{cx + along, cy - i, cx + along + 1, cy + i + 1}, ink);
            break;
        default:
            dc.FillRect(RECT{cx - along, cy - i, cx - along + 1, cy + i + 1}, ink);
            break;
        }
    }
    return true;
}
