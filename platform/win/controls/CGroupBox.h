#pragma once

#include "platform/win/controls/CControlWindow.h"

// A "BUTTON" of style BS_GROUPBOX: a frame with a caption at its top left, on the parent's background.
// It takes no input: taps pass through to the window beneath.
class CGroupBox : public CControlWindow {
public:
    explicit CGroupBox(HWND hwnd) : CControlWindow(hwnd) {}

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    void DrawFrame(HDC hdc, RECT frame, LONG gapLeft, LONG gapRight) const;
};
