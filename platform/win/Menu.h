#pragma once
// Menus as data: made, loaded from the menu resources, read and changed. Showing a pop-up menu and
// tracking the pen over it belongs to the built-in pop-up menu, which installs itself as the tracker.

#include "platform/win/WinDefs.h"

#include <functional>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// The menu resource id; NULL when it is missing or damaged (the reason goes to the trace sink).
HMENU LoadMenuW(HINSTANCE instance, int id);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command id at a position; -1 (as UINT) for a pop-up, a separator or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
// MF_ flags of the item, 0xFFFFFFFF when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, WCHAR* buffer, int capacity, UINT flags);

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text);
BOOL ModifyMenuW(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubMenu, const WCHAR* text);
// Removes the item; a pop-up's sub-menu is destroyed with it (DeleteMenu) or kept (RemoveMenu).
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);

// Shows the pop-up menu at the screen point and tracks the pen over it in a modal loop (timers keep
// running). The chosen command is posted to owner as WM_COMMAND, or returned with TPM_RETURNCMD.
// Without a tracker installed nothing is shown and 0 is returned.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
using PopupMenuTracker = std::function<BOOL(HMENU menu, UINT flags, POINT at, HWND owner)>;
void SetPopupMenuTracker(PopupMenuTracker tracker);
