#pragma once

#include "platform/win/controls/CControlWindow.h"

// The "STATIC" class: a text, left-aligned, centred or right-aligned (SS_LEFT, SS_CENTER, SS_RIGHT),
// wrapped at word boundaries unless SS_LEFTNOWORDWRAP, drawn in the colours and on the brush that the
// parent's WM_CTLCOLORSTATIC answer gives. Without SS_NOTIFY it takes no input and taps pass through
// to the window beneath; with it a tap sends STN_CLICKED.
class CStaticControl : public CControlWindow {
public:
    explicit CStaticControl(HWND hwnd) : CControlWindow(hwnd) {}

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    UINT TextFormat() const;
};
