#pragma once
// Window classes and windows: creation and destruction, the tree, styles, placement, texts, pen capture
// and focus. Coordinates of a child are in its parent's client pixels; of a top-level window, in screen
// pixels. The screen has no captions or system bars: only a plain border or an edge style gives a
// window a frame (one pixel), and a client area is otherwise the whole window.

#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/WinDefs.h"

using ATOM = WORD;

// Placeholder position or size: the window system chooses (0 here).
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Placements for SetWindowPos.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);

// 0 when the class has no name or no procedure, or a class of that name exists already.
ATOM RegisterClassW(const WNDCLASSW* cls);
BOOL UnregisterClassW(const WCHAR* className, HINSTANCE instance);
// TRUE, with the class's description, when a class of that name is registered.
BOOL GetClassInfoW(HINSTANCE instance, const WCHAR* className, WNDCLASSW* cls);
int GetClassNameW(HWND hwnd, WCHAR* buffer, int capacity);

// The standard arrow cursor, the one cursor of the platform (a pen screen shows none, so it is a name
// that a window class keeps); LoadCursorW gives its handle, and NULL for any other name.
inline const WCHAR* const IDC_ARROW = reinterpret_cast<const WCHAR*>(uintptr_t{32512});
HCURSOR LoadCursorW(HINSTANCE instance, const WCHAR* name);
inline HCURSOR LoadCursor(HINSTANCE instance, const WCHAR* name)
{
    return LoadCursorW(instance, name);
}

// A child (WS_CHILD) gets its id from `menuOrId`; a pop-up takes `parent` as its owner. NULL when the
// class is unknown, a child has no valid parent, or WM_NCCREATE or WM_CREATE refuses the window.
HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and then to its descendants; the children are gone before the
// window's own WM_NCDESTROY. Its timers, posted messages, capture and focus go with it.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// The parent of a child window, the owner of a pop-up.
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetDesktopWindow();
HWND WindowFromPoint(POINT screenPoint);

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// Changing GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and WM_STYLECHANGED; the new frame takes
// effect at once (SWP_FRAMECHANGED is accepted and changes nothing more).
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLongW(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
inline LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
// TRUE when the window and all its ancestors are visible.
BOOL IsWindowVisible(HWND hwnd);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Converts points from one window's client coordinates to another's (null: the screen). Returns the
// offset as MAKELONG(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

BOOL SetWindowTextW(HWND hwnd, const WCHAR* text);
// Copies at most capacity - 1 characters and a terminating zero; returns the characters copied.
int GetWindowTextW(HWND hwnd, WCHAR* buffer, int capacity);
int GetWindowTextLengthW(HWND hwnd);
// The whole window text, however long.
WString GetWindowTextString(HWND hwnd);

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Pen capture: while set, every pen message goes to this window, wherever the pen is.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

HWND SetFocus(HWND hwnd);
HWND GetFocus();
