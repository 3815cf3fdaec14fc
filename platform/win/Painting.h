#pragma once
// Invalidation and painting. Each window keeps an update rectangle (the union of what was invalidated
// since its last paint) and whether it wants its background erased. WM_PAINT comes when no posted
// message or input is waiting; BeginPaint erases (WM_ERASEBKGND) when asked, hands out a device
// context clipped to the update rectangle and validates it. A window that answers WM_PAINT without
// painting is validated all the same, so a forgetful window cannot stall the loop.

#include "platform/win/WinDefs.h"

// rect in client pixels; null means the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once when the window has something to repaint.
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// RDW_INVALIDATE (with RDW_ERASE), RDW_VALIDATE, RDW_ALLCHILDREN and RDW_UPDATENOW; the region
// argument is not used.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A device context on the client area (GetDC) or on the whole window, frame included (GetWindowDC);
// GetDC(NULL) draws on the screen itself. Release each with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
