#pragma once

#include "platform/win/controls/CControlWindow.h"

// The "BUTTON" class: push buttons, check boxes, radio buttons and owner-drawn buttons (group boxes are
// CGroupBox). A pen-down captures the pen and shows the button pressed while the pen stays over it; a
// pen-up over the button clicks it (an automatic check box or radio button changes its state first) and
// sends BN_CLICKED to the parent. Space and Return click it from the keyboard. An owner-drawn button
// asks its parent to draw it with WM_DRAWITEM.
//
// The second tap of a double tap reaches an owner-drawn button, a radio button or a BS_NOTIFY button as
// WM_LBUTTONDBLCLK and is reported as BN_DOUBLECLICKED, not as a second click: an owner that keeps its
// own state in step with the clicks (a toggle button) would otherwise fall out of step with it.
class CButtonControl : public CControlWindow {
public:
    explicit CButtonControl(HWND hwnd) : CControlWindow(hwnd) {}

    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const RECT& client) override;

private:
    DWORD Type() const { return Style() & BS_TYPEMASK; }
    bool IsCheckType() const;
    bool IsRadioType() const;
    bool ReportsDoubleTaps() const;

    void OnPenDown(POINT at) override;
    void OnPenDoubleTap(POINT at) override;
    void OnPenMove(POINT at) override;
    void OnPenUp(POINT at) override;
    void OnCaptureLost() override;
    void Click();
    void SetPushed(bool pushed);
    LRESULT SetCheck(WPARAM state);
    LRESULT GetState() const;
    LRESULT DialogCode() const;

    void DrawOwnerDrawn(HDC hdc, const RECT& client);
    void DrawPushButton(HDC hdc, const RECT& client);
    void DrawCheckButton(HDC hdc, const RECT& client);
    void DrawCaption(HDC hdc, RECT area, UINT defaultAlign) const;
    void DrawImage(HDC hdc, const RECT& area) const;
    void DrawFocus(HDC hdc, const RECT& client) const;

    WPARAM m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_focused = false;
    HBITMAP m_image = nullptr;
};
