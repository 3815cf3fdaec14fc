/*
 * Turns window handles into records and lets the window surfaces do the invalidating, validating
 * and opening of device contexts. Invalidation gathers in the record's update rectangle and erase
 * mark, BeginPaint takes both and clears them, and EndPaint releases the context. A handle without
 * a record makes a call fail before anything changes.
 */
#include "platform/win/Painting.h"

#include "platform/win/CWindowSurfaces.h"
#include "platform/win/CWindowSystem.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return FALSE;
    CWindowSurfaces::Invalidate(*record, rect, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return FALSE;
    CWindowSurfaces::Validate(*record, rect);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return FALSE;
    CWindowSurfaces::PaintNow(hwnd);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return FALSE;
    // Filled even when nothing is pending; the result tells whether the rectangle is empty.
    if (rect)
        *rect = record->update;
    return !record->update.IsEmpty();
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags)
{
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        CWindowSurfaces::Invalidate(*record, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
        CWindowSurfaces::Validate(*record, rect);
    if (flags & RDW_ALLCHILDREN) {
        std::vector<HWND> children = record->children;
        // The rectangle is in the parent's client pixels, so children get null and are marked
        // whole. Painting is held back until the whole subtree is marked: flags 0x0181 reach a
        // child as 0x0081.
        for (HWND child : children)
            RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    // Covers hwnd and the windows below it, even without RDW_ALLCHILDREN.
    if (flags & RDW_UPDATENOW)
        CWindowSystem::Instance().Tree().ForEachInPaintOrder([&](WindowRecord& r) {
            if (r.handle == hwnd || IsChild(hwnd, r.handle))
                CWindowSurfaces::PaintNow(r.handle);
            return true;
        });
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record || !paint)
        return nullptr;
    record->paintedSinceDispatch = true;
    // The area and the erase mark must be copied before Validate clears them; the copy then clips
    // the context and becomes rcPaint.
    RECT area = record->update;
    bool erase = record->erasePending;
    CWindowSurfaces::Validate(*record, nullptr);
    HDC hdc = CWindowSurfaces::OpenDC(*record, false, &area);
    paint->hdc = hdc;
    paint->rcPaint = area;
    paint->fErase = FALSE;
    // fErase ends TRUE only when an erase was due and the window answered WM_ERASEBKGND with 0,
    // which leaves the background to the caller.
    if (hdc && erase)
        paint->fErase =
            CWindowSystem::Instance().Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!hwnd) {
        CSurface& screen = CWindowSystem::Instance().Desktop().BackBuffer();
        return CreateSurfaceDC(screen, POINT{0, 0}, screen.Bounds());
    }
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    return record ? CWindowSurfaces::OpenDC(*record, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return GetDC(nullptr);
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    return record ? CWindowSurfaces::OpenDC(*record, true, nullptr) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (!hdc)
        return 0;
    // A screen context from GetDC(NULL) belongs to no window record, so it is deleted directly.
    if (!hwnd)
        return DeleteDC(hdc) ? 1 : 0;
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return 0;
    CWindowSurfaces::CloseDC(*record, hdc);
    return 1;
}
