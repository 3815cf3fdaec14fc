#pragma once
// Dialogs made from templates: modeless (a page inside another window) or modal (a loop nested in the
// running one, which keeps dispatching every window's timers). Template positions and sizes are dialog
// units, turned into pixels with the base units of the template's font: x = units * baseX / 4,
// y = units * baseY / 8, rounded to the nearest pixel, halves away from zero. "MS Shell Dlg" (and
// "Tahoma") at 8 points has the handheld's base units 6 x 12, 1.5 pixels a unit both ways, for which its
// dialogs were laid out; other sizes scale from it.
//
// A dialog's window class is WC_DIALOG, whose procedure is DefDlgProcW: it erases the background with
// the brush the dialog answers to WM_CTLCOLORDLG, ends the dialog with IDCANCEL on WM_CLOSE, and gives
// every other message to the dialog procedure first.

#include "platform/win/CDialogTemplate.h"
#include "platform/win/WinDefs.h"

inline constexpr const WCHAR* WC_DIALOG = u"#32770";

SIZE DialogBaseUnits(WStringView fontFace, int points);
// Dialog units to pixels for one coordinate or length (base is baseX / 4 or baseY / 8's numerator).
int DialogUnitsToPixels(int units, int base, int divisor);

// The template registered as the dialog resource id; false (with a reason) when missing or invalid.
bool LoadDialogTemplate(int id, CDialogTemplate* dialog, std::string* error);

// NULL when the template is missing or invalid, or one of its controls cannot be made (an unknown
// class, a refused creation); the reason goes to the trace sink. The dialog gets WM_INITDIALOG with
// param after all its controls exist; it is shown afterwards when its template has WS_VISIBLE.
HWND CreateDialogParamW(HINSTANCE instance, int templateId, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamW(const CDialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM param);

// Runs the dialog modally: its owner is disabled meanwhile and enabled again afterwards. Returns what
// EndDialog was given, or -1 when the dialog could not be made.
INT_PTR DialogBoxParamW(HINSTANCE instance, int templateId, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamW(const CDialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM param);

// Ends a modal dialog with result (its loop returns once the current message is handled); a modeless
// dialog is hidden. The dialog's window is destroyed by whoever made it.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units of this dialog to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);

BOOL SetDlgItemTextW(HWND dialog, int id, const WCHAR* text);
UINT GetDlgItemTextW(HWND dialog, int id, WCHAR* buffer, int capacity);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
