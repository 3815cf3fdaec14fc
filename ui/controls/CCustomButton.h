#pragma once

#include "platform/base/WString.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CDC.h"

enum class ButtonType { Push, Check };

// A dialog button drawn entirely by itself: a push button with an optional vertical gradient face and
// bevelled frame, a toggle button (a push button with BS_PUSHLIKE), or a check box shown with one image
// per state. It keeps its own state (m_bDown), shows a caption and an image per state, and paints into
// an off-screen surface that it copies to the screen in one step.
//
// It is attached to a template's push button or automatic check box through the control exchange; its
// pen handlers pass every message on to the platform's button, which captures the pen and tells the
// parent BN_CLICKED when the pen is lifted over the control. The second tap of a double tap reaches
// the platform's button alone, so the state follows single taps only.
class CCustomButton : public CButton {
public:
    // The low four bits of the style flags choose the layout of image and caption (0: image left of the
    // caption); this bit turns the gradient face on.
    static constexpr DWORD kLayoutMask = 0x0F;
    static constexpr DWORD kGradientFace = 0x10;

    CCustomButton();
    ~CCustomButton() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    // Each of these but SetTextFont repaints the whole control.
    void SetBackgroundColor(COLORREF cr);
    void SetDownBackgroundColor(COLORREF cr);
    void SetGradientColors(COLORREF top, COLORREF bottom);
    void SetStyleFlags(DWORD flags);
    // The button owns the images: a replaced one is deleted, once, unless it still serves the other
    // state. Without a down image the up image serves both states.
    void SetBitmaps(HBITMAP up, HBITMAP down);
    // An empty down caption means the up caption in both states.
    void SetTexts(WStringView up, WStringView down);
    // The caller keeps the font alive while the button exists.
    void SetTextFont(HFONT font);

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    void PreSubclassWindow() override;
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    LRESULT OnSetCheck(WPARAM state, LPARAM);
    LRESULT OnGetCheck(WPARAM, LPARAM);

private:
    bool IsDisabled() const { return (GetStyle() & WS_DISABLED) != 0; }
    bool IsToggle() const { return (GetStyle() & BS_PUSHLIKE) != 0; }
    void ShowState();
    HBITMAP CurrentImage() const { return m_bDown ? m_hBitmapDown : m_hBitmapUp; }
    UINT CaptionFormat() const;
    void DrawPushFace(const RECT& rc);
    void DrawCheckFace(const RECT& rc);
    void FillBackground(const RECT& rc);
    void DrawGradient(int width, int height);
    void DrawFrame(const RECT& rc);
    void DrawLine(COLORREF color, int x0, int y0, int x1, int y1);
    void DrawImage(HBITMAP image, int x, int y);
    void DrawCaption(const WString& caption, RECT rc, UINT format);

    bool m_bFlat = true;
    bool m_bGradient = false;
    bool m_bDown = false;
    COLORREF m_crBackground;
    COLORREF m_crText;
    COLORREF m_crDownBackground;
    COLORREF m_crDownText;
    COLORREF m_crGradientTop = RGB(0, 0, 0);
    COLORREF m_crGradientBottom = RGB(255, 255, 255);
    HBITMAP m_hBitmapDown = nullptr;
    HBITMAP m_hBitmapUp = nullptr;
    uint32_t m_nBitmapWidth = 0;
    uint32_t m_nBitmapHeight = 0;
    DWORD m_dwStyleFlags = 0;
    ButtonType m_nType = ButtonType::Push;
    WString m_strUp;
    WString m_strDown;
    CDC m_dcMem;
    CBitmap m_bmpMem;
    HBITMAP m_hOldBitmap = nullptr;
    SIZE m_surfaceSize;
    HFONT m_hFont = nullptr;
};
