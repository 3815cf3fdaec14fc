/*
 * Manages the pixels of each window and the rectangle of them that is out of date. Invalidate
 * grows record.update, DispatchPaint asks the window to repaint it, and Validate clears it.
 * Drawing goes through a device context from OpenDC onto the window's own surface; CloseDC then
 * marks the window's screen area for recomposing.
 */
#include "platform/win/CWindowSurfaces.h"

#include "platform/win/CWindowSystem.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"

#include <algorithm>

namespace {
CWindowTree& Tree()
{
    return CWindowSystem::Instance().Tree();
}
} // namespace

WindowRecord* CWindowSurfaces::Find(HWND hwnd)
{
    return Tree().Find(hwnd);
}

void CWindowSurfaces::Invalidate(WindowRecord& record, const RECT* rect, bool erase)
{
    RECT client = Tree().ClientRect(record);
    // The clip to the client area can leave nothing, and then even the erase request is dropped.
    RECT area = rect ? IntersectRects(*rect, client) : client;
    if (area.IsEmpty())
        return;
    record.update = UnionRects(record.update, area);
    // An erase request sticks until the update is validated; a later invalidation without erase
    // does not cancel it.
    record.erasePending = record.erasePending || erase;
}

void CWindowSurfaces::Validate(WindowRecord& record, const RECT* rect)
{
    // The update is one rectangle and is cleared whole or not at all: with 100 x 100 pending,
    // validating its upper half changes nothing.
    if (!rect || IntersectRects(*rect, record.update) == record.update) {
        record.update = RECT{};
        record.erasePending = false;
    }
}

void CWindowSurfaces::PaintNow(HWND hwnd)
{
    WindowRecord* record = Find(hwnd);
    if (record && !record->update.IsEmpty() && Tree().IsShown(*record))
        DispatchPaint(hwnd);
}

LRESULT CWindowSurfaces::DispatchPaint(HWND hwnd)
{
    WindowRecord* record = Find(hwnd);
    if (!record)
        return 0;
    record->paintedSinceDispatch = false;
    LRESULT result = CWindowSystem::Instance().Send(hwnd, WM_PAINT, 0, 0);
    // The window procedure may have destroyed the window, so the old pointer must not be used
    // after the send.
    record = Find(hwnd);
    // A window that did not paint is validated here; otherwise its update would stay and the loop
    // would produce WM_PAINT for it without end.
    if (record && !record->paintedSinceDispatch)
        Validate(*record, nullptr);
    return result;
}

void CWindowSurfaces::FitSurface(WindowRecord& record)
{
    int width = std::max<LONG>(0, record.rect.Width());
    int height = std::max<LONG>(0, record.rect.Height());
    CSurface& surface = record.surface;
    if (surface.Width() == width && surface.Height() == height)
        return;
    CSurface fresh(width, height, 0);
    CSurface& screen = CWindowSystem::Instance().Desktop().BackBuffer();
    RECT window = Tree().ScreenRect(record);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Growing from 100 to 120 pixels wide keeps columns 0 to 99 and takes columns 100 to
            // 119 from the back buffer.
            bool kept = x < surface.Width() && y < surface.Height();
            fresh.SetPixel(x, y, kept ? surface.GetPixel(x, y) : screen.GetPixel(window.left + x, window.top + y));
        }
    surface = std::move(fresh);
}

void CWindowSurfaces::MarkDirty(const WindowRecord& record)
{
    CWindowSystem::Instance().Desktop().MarkDirty(Tree().ScreenRect(record));
}

void CWindowSurfaces::DropCoveredUpdate(const WindowRecord& child)
{
    WindowRecord* parent = Find(child.parent);
    if (!parent || !(child.style & WS_VISIBLE) || parent->update.IsEmpty())
        return;
    // The parent is spared only when the child covers the whole update; a partly covered one stays
    // as it is.
    if (IntersectRects(parent->update, child.rect) == parent->update)
        Validate(*parent, nullptr);
}

void CWindowSurfaces::ExposeParent(const WindowRecord& child, const RECT& rect)
{
    if (WindowRecord* parent = Find(child.parent))
        Invalidate(*parent, &rect, true);
}

HDC CWindowSurfaces::OpenDC(WindowRecord& record, bool wholeWindow, const RECT* clip)
{
    FitSurface(record);
    int frame = CWindowTree::FrameWidth(record);
    RECT area = record.surface.Bounds();
    POINT origin{0, 0};
    if (!wholeWindow) {
        // Surface pixels start at the window's corner, client pixels inside the frame: with a
        // frame of 1, client (0, 0) is surface (1, 1). The clip is in client pixels, so it is
        // applied before the shift.
        origin = POINT{frame, frame};
        area = Tree().ClientRect(record);
        if (clip)
            area = IntersectRects(area, *clip);
        area.Offset(frame, frame);
    }
    HDC hdc = CreateSurfaceDC(record.surface, origin, area);
    // The record lists its open contexts so that CloseAllDCs can delete those still open.
    if (hdc)
        record.openDCs.push_back(hdc);
    return hdc;
}

void CWindowSurfaces::CloseDC(WindowRecord& record, HDC hdc)
{
    auto it = std::find(record.openDCs.begin(), record.openDCs.end(), hdc);
    // A context that is not in this window's list is ignored, so a second close does not delete it
    // twice.
    if (it == record.openDCs.end())
        return;
    record.openDCs.erase(it);
    DeleteDC(hdc);
    MarkDirty(record);
}

void CWindowSurfaces::CloseAllDCs(WindowRecord& record)
{
    // Unlike CloseDC, this does not mark the screen area for recomposing.
    for (HDC hdc : record.openDCs)
        DeleteDC(hdc);
    record.openDCs.clear();
}

void CWindowSurfaces::DrawFrame(WindowRecord& record)
{
    if (CWindowTree::FrameWidth(record) == 0)
        return;
    // The surface must have the window's current size first, or the right and bottom edges would
    // be drawn at the old place. The caller has to mark the window dirty itself.
    FitSurface(record);
    CSurface& s = record.surface;
    uint32_t pixel = CSurface::FromColorRef(GetSysColor(COLOR_WINDOWFRAME));
    for (int x = 0; x < s.Width(); ++x) {
        s.SetPixel(x, 0, pixel);
        s.SetPixel(x, s.Height() - 1, pixel);
    }
    for (int y = 0; y < s.Height(); ++y) {
        s.SetPixel(0, y, pixel);
        s.SetPixel(s.Width() - 1, y, pixel);
    }
}
