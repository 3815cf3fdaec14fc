#pragma once

#include "platform/gfx/CSurface.h"
#include "platform/win/WinDefs.h"

#include <vector>

// Everything the window system keeps about one window. rect is the window's rectangle in its parent's
// client coordinates (screen coordinates for a top-level window); children run from the bottom of the
// z-order to its top. The update rectangle is in client coordinates and is the union of every
// invalidated rectangle since the last paint. The surface holds the window's own pixels, frame
// included; the desktop composes the shown windows' surfaces onto the screen.
struct WindowRecord {
    HWND handle = nullptr;
    WString className;
    UINT classStyle = 0;
    HBRUSH classBackground = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;
    UINT_PTR id = 0;
    WString text;
    LONG_PTR userData = 0;
    HMENU menu = nullptr;

    // Dialogs: the dialog procedure, its message result and its user value; the end of a modal run.
    DLGPROC dlgProc = nullptr;
    LONG_PTR dlgResult = 0;
    LONG_PTR dlgUser = 0;
    bool dialogEnded = false;
    INT_PTR dialogEndCode = 0;
    HFONT dialogFont = nullptr; // made for the dialog from its template, deleted with it
    SIZE dialogBase{6, 12};
    int dialogTemplate = 0; // the template id a dialog was made from; 0 for other windows

    CSurface surface;
    std::vector<HDC> openDCs; // device contexts over the surface not yet released
    RECT update;
    bool erasePending = false;
    bool paintedSinceDispatch = false;
    bool destroying = false;
};
