/*
 * Builds dialogs from templates and runs them. Creation makes a hidden window, stores the dialog
 * procedure, base units and font in its WindowRecord, adds the controls, sends WM_INITDIALOG and
 * only then shows it. DefDlgProcW offers each message to the stored procedure and handles what it
 * declines. A modal run wraps this creation in a nested loop, and the two ends meet in the record:
 * EndDialog sets dialogEnded and dialogEndCode there, and the loop watches for them. Records are
 * looked up again after code that may have destroyed the window.
 */
#include "platform/win/Dialog.h"

#include "platform/base/AsciiCase.h"
#include "platform/sys/Resources.h"
#include "platform/sys/Trace.h"
#include "platform/win/CWindowSurfaces.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Window.h"

#include <cstdlib>
#include <string>

namespace {
// The handheld's dialog font gives 1.5 pixels a dialog unit both ways.
constexpr SIZE kShellDlg8{6, 12};

void EnsureDialogClass()
{
    // Registers the class on first use; later calls find it and return. The null output pointer
    // asks only whether the class exists.
    if (GetClassInfoW(nullptr, WC_DIALOG, nullptr))
        return;
    WNDCLASSW cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = DefDlgProcW;
    cls.lpszClassName = WC_DIALOG;
    RegisterClassW(&cls);
}

HFONT MakeDialogFont(const CDialogTemplate& dialog)
{
    // Without a face in the template there is no font, and the callers then send no WM_SETFONT.
    if (dialog.FontFace().empty())
        return nullptr;
    LOGFONTW font;
    // Points to pixels at 96 dots per inch, rounded to nearest: 8 points give (768 + 36) / 72 =
    // 11. The minus sign asks for character height rather than cell height.
    font.lfHeight = -((dialog.FontPoints() * 96 + 36) / 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    WStrCopy(font.lfFaceName, LF_FACESIZE, dialog.FontFace());
    return CreateFontIndirectW(&font);
}

RECT UnitsToPixels(RECT units, SIZE base)
{
    // Converts the four edges separately, unlike ItemRect, so the two can differ by a pixel. At
    // base 6 an item with x = 1 and cx = 1 gets 2 + 2 = 4 as its right edge there, while a right
    // edge of 2 units becomes 3 here.
    return RECT{DialogUnitsToPixels(units.left, base.cx, 4), DialogUnitsToPixels(units.top, base.cy, 8),
                DialogUnitsToPixels(units.right, base.cx, 4), DialogUnitsToPixels(units.bottom, base.cy, 8)};
}

// A control's rectangle: position and size are converted each on its own, as the handheld does.
RECT ItemRect(const CDialogTemplate::Item& item, SIZE base)
{
    int x = DialogUnitsToPixels(item.x, base.cx, 4);
    int y = DialogUnitsToPixels(item.y, base.cy, 8);
    return RECT{x, y, x + DialogUnitsToPixels(item.cx, base.cx, 4), y + DialogUnitsToPixels(item.cy, base.cy, 8)};
}

RECT DialogRect(const CDialogTemplate& dialog, HWND parent, SIZE base)
{
    RECT units = dialog.Units();
    RECT rect = ItemRect(CDialogTemplate::Item{0, {}, {}, units.left, units.top, units.Width(), units.Height()}, base);
    // A child dialog's position stays relative to its parent's client area, which is what window
    // creation expects for WS_CHILD.
    if (dialog.Style() & WS_CHILD)
        return rect;
    if (dialog.Style() & DS_CENTER) {
        RECT work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Offset moves by a distance, so the current left and top are subtracted from the target.
        // In a work area from 0 to 240, a dialog 180 wide at left 9 moves by 30 - 9 = 21.
        rect.Offset(work.left + (work.Width() - rect.Width()) / 2 - rect.left,
                    work.top + (work.Height() - rect.Height()) / 2 - rect.top);
        return rect;
    }
    // Otherwise the template position counts from the owner's client area, or from the screen's
    // corner without an owner.
    POINT origin{0, 0};
    if (parent)
        ClientToScreen(parent, &origin);
    rect.Offset(origin.x, origin.y);
    return rect;
}

bool CreateItems(HWND hwnd, const CDialogTemplate& dialog, SIZE base, HFONT font)
{
    // Stops at the first control that cannot be made. Those already created are left to the
    // caller, which destroys the dialog and its children with it.
    for (const CDialogTemplate::Item& item : dialog.Items()) {
        RECT r = ItemRect(item, base);
        // The menu parameter carries the control's id, by which GetDlgItem finds it later.
        // WS_CHILD is forced, whatever the template says.
        HWND control = CreateWindowExW(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                       r.left, r.top, r.Width(), r.Height(), hwnd,
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
        if (!control) {
            PlatformTrace("dialog %d: control %d could not be made", dialog.Id(), item.id);
            return false;
        }
        if (font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

HWND FirstTabStop(HWND hwnd)
{
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // Looks at the control's own WS_VISIBLE bit, because the dialog is still hidden when this
        // runs and a test that included the parents would reject every control.
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

// The dialog procedure's answer to these messages is the message's result itself.
bool ReturnsDirectly(UINT message)
{
    // The colour messages answer with a brush and WM_INITDIALOG with the focus choice, so these
    // values must not be replaced by dlgResult.
    return IsCtlColorMessage(message) || message == WM_INITDIALOG;
}

// Top-level window that owns everything a modal dialog must keep from input meanwhile.
HWND RootOwner(HWND hwnd)
{
    // A parent given for a modal dialog may be a control or a page. Disabling just that would
    // leave the rest of its top-level window open to input.
    while (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}
} // namespace

SIZE DialogBaseUnits(WStringView fontFace, int points)
{
    bool shellFace = EqualsIgnoringCase(fontFace, u"MS Shell Dlg") || EqualsIgnoringCase(fontFace, u"MS Shell Dlg 2") ||
                     EqualsIgnoringCase(fontFace, u"Tahoma");
    // An unusable point size falls back to the 8 point units.
    if (points <= 0 || (shellFace && points == 8))
        return kShellDlg8;
    // Scales from 8 points, with + 4 rounding to nearest: 10 points give (60 + 4) / 8 = 8 by (120
    // + 4) / 8 = 15.
    return SIZE{(kShellDlg8.cx * points + 4) / 8, (kShellDlg8.cy * points + 4) / 8};
}

int DialogUnitsToPixels(int units, int base, int divisor)
{
    int64_t product = static_cast<int64_t>(units) * base;
    int64_t half = divisor / 2;
    // Integer division cuts toward zero, so negative products are rounded as positive ones and
    // negated: -1 unit at base 6 and divisor 4 gives -((6 + 2) / 4) = -2, the mirror of 2. The
    // 64-bit product keeps large coordinates from overflowing.
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

bool LoadDialogTemplate(int id, CDialogTemplate* dialog, std::string* error)
{
    std::span<const uint8_t> bytes = FindResourceBytes(ResourceType::Dialog, id);
    if (bytes.empty()) {
        *error = "no dialog resource " + std::to_string(id);
        return false;
    }
    return dialog->Parse(bytes, error);
}

HWND CreateDialogParamW(HINSTANCE, int templateId, HWND parent, DLGPROC proc, LPARAM param)
{
    CDialogTemplate dialog;
    std::string error;
    if (!LoadDialogTemplate(templateId, &dialog, &error)) {
        PlatformTrace("dialog %d: %s", templateId, error.c_str());
        return nullptr;
    }
    return CreateDialogIndirectParamW(dialog, parent, proc, param);
}

HWND CreateDialogIndirectParamW(const CDialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM param)
{
    EnsureDialogClass();
    SIZE base = DialogBaseUnits(dialog.FontFace(), dialog.FontPoints());
    RECT rect = DialogRect(dialog, parent, base);
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has been handled.
    DWORD style = dialog.Style() & ~WS_VISIBLE;
    HWND hwnd = CreateWindowExW(dialog.ExStyle(), WC_DIALOG, dialog.Caption().c_str(), style, rect.left, rect.top,
                                rect.Width(), rect.Height(), parent, nullptr, nullptr, nullptr);
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return nullptr;
    // Set only now, so messages sent during window creation get the default handling. From here on
    // the procedure sees everything, including WM_SETFONT and what the controls send while they
    // are being made.
    record->dlgProc = proc;
    record->dialogTemplate = dialog.Id();
    record->dialogBase = base;
    record->dialogFont = MakeDialogFont(dialog);
    HFONT font = record->dialogFont;
    if (font)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!CreateItems(hwnd, dialog, base, font)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    HWND focus = FirstTabStop(hwnd);
    // A nonzero answer accepts the proposed control; zero means the procedure has placed the focus
    // itself or wants it left alone.
    if (SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param) && focus)
        SetFocus(focus);
    // The procedure may have destroyed the dialog during WM_INITDIALOG, so the handle is tested
    // before showing and again for the result.
    if (IsWindow(hwnd) && (dialog.Style() & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

INT_PTR DialogBoxParamW(HINSTANCE, int templateId, HWND parent, DLGPROC proc, LPARAM param)
{
    CDialogTemplate dialog;
    std::string error;
    if (!LoadDialogTemplate(templateId, &dialog, &error)) {
        PlatformTrace("dialog %d: %s", templateId, error.c_str());
        return -1;
    }
    return DialogBoxIndirectParamW(dialog, parent, proc, param);
}

INT_PTR DialogBoxIndirectParamW(const CDialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM param)
{
    HWND owner = RootOwner(parent);
    HWND hwnd = CreateDialogIndirectParamW(dialog, owner, proc, param);
    if (!hwnd)
        return -1;
    // Remembered so that only an owner disabled here is enabled again. With nested dialogs, an
    // owner already disabled by an outer one stays so.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    // The procedure may call EndDialog while handling WM_INITDIALOG; such a dialog is not shown
    // again.
    if (!record->dialogEnded)
        ShowWindow(hwnd, SW_SHOW);
    // Captures the handle, not the record, which would dangle if a handler destroyed the window. A
    // vanished window ends the loop too.
    RunModalLoop([hwnd] {
        WindowRecord* r = CWindowSurfaces::Find(hwnd);
        return !r || r->dialogEnded;
    });
    record = CWindowSurfaces::Find(hwnd);
    // A dialog that went away without EndDialog counts as cancelled.
    INT_PTR result = record && record->dialogEnded ? record->dialogEndCode : IDCANCEL;
    // The owner is enabled while the dialog still exists, the usual Win32 order, so that it can
    // take activation back.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    DestroyWindow(hwnd);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    WindowRecord* record = CWindowSurfaces::Find(dialog);
    if (!record)
        return FALSE;
    // Only marks the record and hides the window. A second call before the loop notices replaces
    // the result.
    record->dialogEnded = true;
    record->dialogEndCode = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = CWindowSurfaces::Find(hwnd);
    if (!record)
        return 0;
    if (DLGPROC proc = record->dlgProc) {
        // Cleared so that a procedure which handles a message without setting a result returns 0.
        // A nested message to the same dialog clears it as well, so the procedure must set its
        // result last.
        record->dlgResult = 0;
        INT_PTR handled = proc(hwnd, message, wParam, lParam);
        if (handled) {
            if (ReturnsDirectly(message))
                return handled;
            // The procedure may have destroyed the window, and dlgResult with it.
            record = CWindowSurfaces::Find(hwnd);
            return record ? record->dlgResult : 0;
        }
    }
    switch (message) {
    case WM_ERASEBKGND: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // Sent to the dialog itself so that its procedure can choose the brush; a null answer
        // falls back to the button face colour.
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CLOSE:
        // Reached when the procedure did not handle the message. The window is hidden, not
        // destroyed, so a modeless dialog still exists after closing.
        EndDialog(hwnd, IDCANCEL);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record->dialogFont);
    case WM_INITDIALOG:
        return TRUE;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    WindowRecord* record = CWindowSurfaces::Find(dialog);
    // Uses the base units stored at creation, so the result fits the font this dialog was laid out
    // with.
    if (!record || !rect)
        return FALSE;
    *rect = UnitsToPixels(*rect, record->dialogBase);
    return TRUE;
}

BOOL SetDlgItemTextW(HWND dialog, int id, const WCHAR* text)
{
    return SetWindowTextW(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextW(HWND dialog, int id, WCHAR* buffer, int capacity)
{
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, capacity));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND button = GetDlgItem(dialog, id);
    // Checked here so that a missing control is reported as FALSE; the answer to BM_SETCHECK is
    // not passed on.
    if (!button)
        return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}
