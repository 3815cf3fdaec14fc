#pragma once

#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <memory>
#include <string>

// The state of one built-in control, tied to its window for the window's whole life: made at
// WM_NCCREATE, forgotten after WM_NCDESTROY. The object is found from the window handle, not from the
// window's procedure or user data, so the program may subclass a control (replace its procedure and
// call this one afterwards) and keep GWL_USERDATA for itself.
class CControlWindow {
public:
    explicit CControlWindow(HWND hwnd) : m_hwnd(hwnd) {}
    virtual ~CControlWindow() = default;
    CControlWindow(const CControlWindow&) = delete;
    CControlWindow& operator=(const CControlWindow&) = delete;

    HWND Handle() const { return m_hwnd; }

    // What the window dump adds for this kind of control: JSON members, each preceded by a comma
    // (",\"rows\":12"); none by default.
    virtual std::string DumpMembers() const { return {}; }

    // The control object of a window, or null when the window is not one of these controls.
    static CControlWindow* FromHandle(HWND hwnd);

    // A window procedure whose controls are made by factory(hwnd, create record) at WM_NCCREATE.
    using Factory = std::unique_ptr<CControlWindow> (*)(HWND, const CREATESTRUCTW&);
    static LRESULT Dispatch(Factory factory, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure of a control class whose windows are all T.
    template <class T> static LRESULT ProcedureOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return Dispatch(
            [](HWND h, const CREATESTRUCTW&) -> std::unique_ptr<CControlWindow> { return std::make_unique<T>(h); },
            hwnd, message, wParam, lParam);
    }

protected:
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Draws the whole client area, with the control's font selected into hdc.
    virtual void Paint(HDC hdc, const RECT& client) = 0;
    // What every control does with a message it does not handle itself: fonts, painting (each control
    // paints its whole area, so the background is never erased first), and a repaint after a change of
    // text, style or enabled state.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // The pen position of a pen message, in client pixels.
    static POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

    // For the controls that follow the pen: turns WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE,
    // WM_LBUTTONUP and WM_CAPTURECHANGED into the handlers below and answers true; false for any other
    // message.
    bool DispatchPen(UINT message, LPARAM lParam);
    virtual void OnPenDown(POINT) {}
    // A second tap soon after the first; one more pen-down unless the control tells double taps apart.
    virtual void OnPenDoubleTap(POINT at) { OnPenDown(at); }
    virtual void OnPenMove(POINT) {}
    virtual void OnPenUp(POINT) {}
    // The capture was released or went to another window: a press or a drag in progress ends.
    virtual void OnCaptureLost() {}

    HWND Parent() const { return GetParent(m_hwnd); }
    int Id() const { return GetDlgCtrlID(m_hwnd); }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE)); }
    RECT ClientRect() const;
    bool IsEnabled() const { return IsWindowEnabled(m_hwnd) != FALSE; }

    // WM_COMMAND to the parent with this control's id and the notification code.
    void NotifyCommand(UINT code) const;
    // WM_NOTIFY to the parent; the header's sender, id and code are filled in here.
    LRESULT NotifyParent(NMHDR& header, UINT code) const;

    // The font the control draws with: the one WM_SETFONT gave, else the stock dialog font.
    HFONT Font() const;
    // The cell height of the font's text, 0 when no face can be had.
    LONG FontHeight() const;
    void SetFont(HFONT font, bool redraw);

    // Sends the parent WM_CTLCOLORxxx for this control's device context, so that the parent sets the
    // text colour, background colour and mode; returns the brush to fill the background with (the
    // window system's default colours when the parent gives none).
    HBRUSH ParentColors(HDC hdc, UINT ctlColorMessage) const;

private:
    void OnPaint();

    HWND m_hwnd;
    HFONT m_font = nullptr;
};
