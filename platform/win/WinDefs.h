#pragma once
// The window system's handles, callback types and message records.
//
// A window handle is a number the window system hands out and never reuses; every call looks it up, so
// a handle of a destroyed window is refused (FALSE, 0 or NULL) instead of followed.

#include "platform/base/Geometry.h"
#include "platform/base/Types.h"
#include "platform/base/WString.h"
#include "platform/gfx/Gdi.h"

#include <cstdint>

struct HWND__;
struct HMENU__;
struct HINSTANCE__;
using HWND = HWND__*;
using HMENU = HMENU__*;
using HINSTANCE = HINSTANCE__*;
using HICON = void*;
using HCURSOR = void*;

using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using INT_PTR = intptr_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

constexpr WORD LOWORD(uintptr_t value)
{
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value)
{
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD low, WORD high)
{
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
    return MAKELONG(low, high);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return static_cast<LPARAM>(MAKELONG(low, high));
}
// Pen positions travel as two signed 16-bit halves of lParam.
constexpr int GET_X_LPARAM(LPARAM lParam)
{
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
}
constexpr int GET_Y_LPARAM(LPARAM lParam)
{
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
}
constexpr LPARAM PointToLParam(POINT pt)
{
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

// The header every WM_NOTIFY record starts with.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// WM_DRAWITEM's record for an owner-drawn control.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    UINT_PTR itemData = 0;
};

// A window class: how windows of this name behave and how their background is erased. A background
// brush of a system-colour index + 1 erases with that system colour; NULL leaves the erase to the window.
struct WNDCLASSW {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const WCHAR* lpszMenuName = nullptr;
    const WCHAR* lpszClassName = nullptr;
};

// What WM_NCCREATE and WM_CREATE receive in lParam.
struct CREATESTRUCTW {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const WCHAR* lpszName = nullptr;
    const WCHAR* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// The paint context BeginPaint hands out: rcPaint is the part to repaint, in client pixels.
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

// What WM_WINDOWPOSCHANGED receives in lParam.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// What WM_STYLECHANGING and WM_STYLECHANGED receive in lParam.
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};
