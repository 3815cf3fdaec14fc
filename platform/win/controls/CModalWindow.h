#pragma once

#include "platform/win/controls/CControlWindow.h"

// A top-level window of the platform's own (the message box, the file dialogs) run modally over its
// owner, which is disabled meanwhile. A title strip is drawn at the top, since the screen draws no
// captions. The keys work as in any dialog: Tab moves the focus to the next control with WS_TABSTOP,
// the arrows move it between buttons, Return runs the default command and Escape the cancel command,
// unless the focused control wants those keys itself (WM_GETDLGCODE). Timers of every window keep
// running; a quit request ends the window with the cancel result and is passed on to the outer loop.
class CModalWindow : public CControlWindow {
public:
    explicit CModalWindow(HWND hwnd) : CControlWindow(hwnd) {}

    // Shows the window and runs it until EndModal; returns the result given there.
    int RunModal(HWND owner);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

    // A command from a child control (WM_COMMAND's id and notification code).
    virtual void OnCommand(int id, UINT code) = 0;
    virtual void OnDefault() = 0;
    virtual void OnCancel() = 0;
    virtual void PaintContent(HDC hdc, const RECT& client) { (void)hdc, (void)client; }
    // The first control with WS_TABSTOP, unless the window prefers another.
    virtual void SetInitialFocus() { MoveFocus(true, false); }

    void EndModal(int result);
    LONG TitleHeight() const;
    // A child control of this window, in the platform's font, visible.
    HWND AddChild(const WCHAR* cls, const WCHAR* text, DWORD style, const RECT& at, int id);

    void MoveFocus(bool forward, bool buttonsOnly);

private:
    // The keys this window handles for its controls; false when the message goes to its target.
    bool HandleDialogKey(const MSG& msg);

    bool m_ended = false;
    int m_result = 0;
};
