#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

#include <cstdint>

// A slider drawn from a background image and a thumb image (another thumb image while it is dragged),
// horizontal, or vertical with TBS_VERT. A tap or a drag anywhere along it moves the thumb and sets an
// unsigned position within the range, which the parent hears of as WM_HSCROLL or WM_VSCROLL: the scroll
// code in the low word of wParam, the position in the high word, the slider's window in lParam.
// Black is the transparent colour of both images.
class CCustomSlider : public CWnd {
public:
    CCustomSlider();
    ~CCustomSlider() override;

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }
    const CMessageMap* GetMessageMap() const override;

    // The position is not limited again. A range whose maximum does not exceed its minimum keeps the
    // thumb at the start, and every pen position gives the minimum.
    void SetRange(uint32_t nMin, uint32_t nMax);
    void SetPos(uint32_t nPos);
    uint32_t GetPos() const { return m_nPos; }
    // Inverted, the positions run from the right (or the top) to the left (or the bottom).
    void SetInverted(bool bInverted);
    void SetBackgroundColor(COLORREF cr);
    // The slider owns the images; without a dragged thumb the rest thumb serves both. A replaced image
    // is deleted once, unless it still serves. No repaint.
    void SetBitmaps(HBITMAP hBack, HBITMAP hThumb, HBITMAP hThumbDown);

    // The thumb's top-left corner for the current position, in client pixels; a position outside the
    // range shows at the nearer end.
    POINT ThumbOrigin() const;
    // The position a pen coordinate (x when horizontal, y when vertical) stands for.
    uint32_t PositionAt(int p) const;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);

private:
    void Repaint() { Invalidate(TRUE); }
    void Report(UINT code);
    bool HasRange() const { return m_nMax > m_nMin; }
    int64_t ThumbOffset(int64_t room) const;
    SIZE ClientSize() const;

    uint32_t m_nMin = 0;
    uint32_t m_nMax = 100;
    uint32_t m_nPos = 50;
    HBITMAP m_hBitmapBack = nullptr;
    HBITMAP m_hBitmapThumb = nullptr;
    HBITMAP m_hBitmapThumbDown = nullptr;
    uint32_t m_nBackWidth = 0;
    uint32_t m_nBackHeight = 0;
    uint32_t m_nThumbWidth = 0;
    uint32_t m_nThumbHeight = 0;
    bool m_bHorizontal = true;
    bool m_bDragging = false;
    bool m_bInverted = false;
    bool m_bSurfaceReady = false;
    COLORREF m_crBackground;
    CDC m_dcMem;
    CBitmap m_bmpMem;
    HBITMAP m_hOldBitmap = nullptr;
    SIZE m_surfaceSize;
};
