#pragma once

#include "platform/win/WindowRecord.h"

// Each window's surface and what is to be repainted on it: invalidating and validating, painting at
// once, keeping the surface the size of the window, exposing what a hidden or moved window uncovers,
// the frame, and the device contexts over the surface.
class CWindowSurfaces {
public:
    static WindowRecord* Find(HWND hwnd);

    // rect in client pixels, null for the whole client area.
    static void Invalidate(WindowRecord& record, const RECT* rect, bool erase);
    static void Validate(WindowRecord& record, const RECT* rect);
    // Sends WM_PAINT now when there is something to repaint; validates what the window left unpainted.
    static void PaintNow(HWND hwnd);
    static LRESULT DispatchPaint(HWND hwnd);

    // Makes the surface the window's size; new pixels start as what the screen shows there, which is
    // what a window that never erases would show.
    static void FitSurface(WindowRecord& record);
    // The window's pixels changed: the screen is recomposed there.
    static void MarkDirty(const WindowRecord& record);

    // A child now covers rect (its parent's client pixels): the parent need not repaint an update
    // rectangle that lies wholly beneath it.
    static void DropCoveredUpdate(const WindowRecord& child);
    // A child no longer covers rect (its parent's client pixels): the parent repaints it.
    static void ExposeParent(const WindowRecord& child, const RECT& rect);

    // A device context over the window's surface: its client area (clipped further to clip, in client
    // pixels, when given) or the whole window.
    static HDC OpenDC(WindowRecord& record, bool wholeWindow, const RECT* clip);
    static void CloseDC(WindowRecord& record, HDC hdc);
    static void CloseAllDCs(WindowRecord& record);

    static void DrawFrame(WindowRecord& record);
};
