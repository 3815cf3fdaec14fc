/*
 * Turns a button window into an owner-drawn push button or check box with its own colours,
 * gradient, images and captions. PreSubclassWindow takes the kind and the first caption from the
 * window, then changes its style, after which m_nType and m_bDown hold what the system button
 * would have kept. The mouse and BM_SETCHECK handlers change m_bDown, put the matching text into
 * the window and invalidate it. DrawItem then paints the face for that state into an off-screen
 * surface and copies it to the screen in one step.
 */
#include "ui/controls/CCustomButton.h"

#include "platform/framework/MessageMapEntries.h"
#include "ui/controls/ControlColors.h"
#include "ui/controls/ControlWindowClass.h"
#include "ui/controls/OffscreenSurface.h"

namespace {
const CRuntimeClass kCustomButtonClass("CCustomButton", CButton::ThisClass());

// Pixels of this colour are left out of every image, so artwork that must show black needs a near
// black such as RGB(1, 1, 1).
constexpr COLORREF kImageKey = RGB(0, 0, 0);

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// A null or unreadable handle gives 0 by 0.
ImageSize SizeOf(HBITMAP image)
{
    BITMAP header;
    if (!image || !GetObjectW(image, sizeof header, &header))
        return {};
    return {static_cast<uint32_t>(header.bmWidth), static_cast<uint32_t>(header.bmHeight)};
}
} // namespace

const CRuntimeClass* CCustomButton::ThisClass()
{
    return &kCustomButtonClass;
}

CCustomButton::CCustomButton()
    : m_crBackground(GetSysColor(COLOR_BTNFACE)), m_crText(GetSysColor(COLOR_BTNTEXT)),
      m_crDownBackground(GetSysColor(COLOR_BTNFACE)), m_crDownText(GetSysColor(COLOR_BTNTEXT))
{
    // With the hollow brush the class erases nothing, which avoids a flash of background before
    // DrawItem covers the area.
    EnsureControlClass(u"CustomButtonClass", nullptr, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

CCustomButton::~CCustomButton()
{
    // The button owns its images. SetBitmaps may store one handle for both states, and that one
    // must be deleted only once.
    if (m_hBitmapDown && m_hBitmapDown != m_hBitmapUp)
        DeleteObject(m_hBitmapDown);
    if (m_hBitmapUp)
        DeleteObject(m_hBitmapUp);
    // Puts the context's first bitmap back, so that m_bmpMem is no longer selected when the
    // members are destroyed after this body.
    if (m_hOldBitmap)
        m_dcMem.SelectObject(m_hOldBitmap);
}

const CMessageMap* CCustomButton::GetMessageMap() const
{
    // The two check messages are answered here because an owner-drawn button keeps no check state
    // of its own.
    static const CMessageMap map(CButton::GetMessageMap(), {
                                                               msg::LButtonDown(&CCustomButton::OnLButtonDown),
                                                               msg::LButtonUp(&CCustomButton::OnLButtonUp),
                                                               msg::Message(BM_SETCHECK, &CCustomButton::OnSetCheck),
                                                               msg::Message(BM_GETCHECK, &CCustomButton::OnGetCheck),
                                                           });
    return &map;
}

void CCustomButton::SetBackgroundColor(COLORREF cr)
{
    m_crBackground = cr;
    Invalidate();
}

void CCustomButton::SetDownBackgroundColor(COLORREF cr)
{
    m_crDownBackground = cr;
    Invalidate();
}

void CCustomButton::SetGradientColors(COLORREF top, COLORREF bottom)
{
    m_crGradientTop = top;
    m_crGradientBottom = bottom;
    Invalidate();
}

void CCustomButton::SetStyleFlags(DWORD flags)
{
    m_dwStyleFlags = flags;
    // Only DrawPushFace reads this; a check box keeps its plain background whatever the flag says.
    m_bGradient = (flags & kGradientFace) != 0;
    Invalidate();
}

// Takes ownership of both handles. A null up keeps the present up image; a null down lets the up
// image serve both states. Holding A and B, a call with (C, null) leaves C for both and deletes A
// and B, while (null, D) keeps A and deletes only B.
void CCustomButton::SetBitmaps(HBITMAP up, HBITMAP down)
{
    HBITMAP oldUp = m_hBitmapUp;
    HBITMAP oldDown = m_hBitmapDown;
    if (up) {
        m_hBitmapUp = up;
        ImageSize size = SizeOf(up);
        // The size comes from the up image alone and is used for drawing both, so the down image
        // should have the same size.
        m_nBitmapWidth = size.width;
        m_nBitmapHeight = size.height;
    }
    m_hBitmapDown = down ? down : m_hBitmapUp;
    // Asked only after both new handles are in place, so an image handed in again is not deleted
    // while it is still used.
    auto stillServes = [this](HBITMAP image) { return image == m_hBitmapUp || image == m_hBitmapDown; };
    if (oldUp && !stillServes(oldUp))
        DeleteObject(oldUp);
    if (oldDown && oldDown != oldUp && !stillServes(oldDown))
        DeleteObject(oldDown);
    Invalidate();
}

void CCustomButton::SetTexts(WStringView up, WStringView down)
{
    m_strUp = WString(up);
    // An empty down text means the same caption in both states.
    m_strDown = WString(down.empty() ? up : down);
    SetWindowText(m_bDown ? m_strDown : m_strUp);
    Invalidate();
}

void CCustomButton::SetTextFont(HFONT font)
{
    // The destructor does not delete the font, so its creator must keep it alive as long as the
    // button draws with it.
    m_hFont = font;
    // The window answers WM_GETFONT with the font its caption is drawn in, as any button does.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void CCustomButton::PreSubclassWindow()
{
    // The type must be read before ModifyStyle below, which overwrites the type bits with
    // BS_OWNERDRAW.
    DWORD style = GetStyle();
    DWORD type = style & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        m_nType = ButtonType::Check;
    } else {
        m_nType = ButtonType::Push;
        // A flat push button gets no frame, and its content does not shift when pressed.
        m_bFlat = (style & BS_FLAT) != 0;
    }
    m_strUp = GetWindowText();
    m_strDown = m_strUp;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(&client);
    FitOffscreenSurface(*this, m_dcMem, m_bmpMem, m_hOldBitmap, m_surfaceSize, SIZE{client.Width(), client.Height()});
}

void CCustomButton::ShowState()
{
    SetWindowText(m_bDown ? m_strDown : m_strUp);
    Invalidate();
}

void CCustomButton::OnLButtonDown(UINT, POINT)
{
    if (!IsDisabled()) {
        if (m_nType == ButtonType::Check) {
            // The message sent below comes back through OnSetCheck, which sets the same state
            // again and asks for the repaint.
            m_bDown = !m_bDown;
            SetWindowText(m_bDown ? m_strDown : m_strUp);
            SendMessage(BM_SETCHECK, m_bDown ? BST_CHECKED : BST_UNCHECKED);
        } else {
            // A toggle flips on each press and ignores the release; a plain button stays down
            // until OnLButtonUp.
            m_bDown = IsToggle() ? !m_bDown : true;
            ShowState();
        }
    }
    Default();
}

void CCustomButton::OnLButtonUp(UINT, POINT)
{
    // The state is reset before Default, whose handling of the release sends BN_CLICKED, so a
    // click handler finds a plain button up again.
    if (m_nType == ButtonType::Push && !IsToggle() && !IsDisabled()) {
        m_bDown = false;
        ShowState();
    }
    Default();
}

LRESULT CCustomButton::OnSetCheck(WPARAM state, LPARAM)
{
    if (m_nType != ButtonType::Check)
        return 0;
    // BST_INDETERMINATE counts as unchecked.
    m_bDown = state == BST_CHECKED;
    ShowState();
    return 0;
}

LRESULT CCustomButton::OnGetCheck(WPARAM, LPARAM)
{
    // Push buttons answer too, so a toggle's state can be read this way although OnSetCheck
    // ignores push buttons.
    return m_bDown ? 1 : 0;
}

void CCustomButton::DrawItem(DRAWITEMSTRUCT* item)
{
    const RECT& rc = item->rcItem;
    // Made at attach time at the client size, the surface follows when the button is drawn at another
    // size (the main window resizes its buttons after attaching them).
    if (!FitOffscreenSurface(*this, m_dcMem, m_bmpMem, m_hOldBitmap, m_surfaceSize, SIZE{rc.Width(), rc.Height()}))
        return;
    HGDIOBJ oldFont = m_hFont ? m_dcMem.SelectObject(m_hFont) : nullptr;
    if (m_nType == ButtonType::Push)
        DrawPushFace(rc);
    else
        DrawCheckFace(rc);
    // The surface context outlives this call, and a font left selected in it could not be deleted
    // by its owner.
    if (oldFont)
        m_dcMem.SelectObject(oldFont);
    ::BitBlt(item->hDC, 0, 0, rc.Width(), rc.Height(), m_dcMem, 0, 0, SRCCOPY);
}

UINT CCustomButton::CaptionFormat() const
{
    DWORD style = GetStyle();
    UINT format = DT_EXPANDTABS | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    // BS_CENTER is the left and right bits together, so both bits or neither end up centred.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        format |= DT_LEFT;
        break;
    case BS_RIGHT:
        format |= DT_RIGHT;
        break;
    default:
        format |= DT_CENTER;
        break;
    }
    if ((style & BS_VCENTER) == BS_BOTTOM)
        format |= DT_BOTTOM;
    return format;
}

void CCustomButton::FillBackground(const RECT& rc)
{
    CBrush brush(m_bDown ? m_crDownBackground : m_crBackground);
    m_dcMem.SetBrushOrg(0, 0);
    m_dcMem.FillRect(&rc, &brush);
}

void CCustomButton::DrawPushFace(const RECT& rc)
{
    const int W = rc.Width();
    const int H = rc.Height();
    FillBackground(rc);
    if (m_bGradient)
        DrawGradient(W, H);

    HBITMAP image = CurrentImage();
    const WString caption = GetWindowText();
    const UINT format = CaptionFormat();
    const int bw = static_cast<int>(m_nBitmapWidth);
    const int bh = static_cast<int>(m_nBitmapHeight);
    SIZE text;
    if (!caption.empty()) {
        // DT_CALCRECT draws nothing and only fits this rectangle to the caption; beside an image a
        // multi-line caption wraps in the width that is left.
        RECT measure{0, 0, W - (image ? bw : 0), H};
        m_dcMem.DrawText(caption, &measure, format | DT_CALCRECT);
        text = SIZE{measure.Width(), measure.Height()};
    }
    // Layout 0, the only one the program uses: the image left of the caption, the room left over shared
    // out as equal gaps.
    const int gap = (W - bw - text.cx) / (image && !caption.empty() ? 3 : 2);
    // With W = 100, an image 16 wide and a caption 42 wide, the gap is 42 / 3 = 14: the image
    // spans 14 to 30, the caption 44 to 86, and 14 remain on the right.
    POINT imageAt{gap, (H - bh) / 2};
    POINT captionAt{image ? bw + 2 * gap : gap, (H - text.cy) / 2};
    if (m_bDown && !m_bFlat) {
        imageAt = POINT{imageAt.x + 1, imageAt.y + 1};
        captionAt = POINT{captionAt.x + 1, captionAt.y + 1};
    }
    if ((GetStyle() & BS_BITMAP) && image)
        DrawImage(image, imageAt.x, imageAt.y);
    if (!caption.empty())
        DrawCaption(caption, RECT{captionAt.x, captionAt.y, captionAt.x + text.cx, captionAt.y + text.cy}, format);
    if (!m_bFlat)
        DrawFrame(rc);
}

void CCustomButton::DrawGradient(int width, int height)
{
    // A pressed button runs the gradient the other way round.
    COLORREF top = m_bDown ? m_crGradientBottom : m_crGradientTop;
    COLORREF other = m_bDown ? m_crGradientTop : m_crGradientBottom;
    const double scale = 1.0 / height;
    // The steps are fractions because small differences would vanish in integers: 10 levels over
    // 50 rows is 0.2 a row. From 200 to 100 at height 50 the step is -2, so row 2 has 200 and the
    // last row, 47, has 110.
    const double step[3] = {(GetRValue(other) - GetRValue(top)) * scale, (GetGValue(other) - GetGValue(top)) * scale,
                            (GetBValue(other) - GetBValue(top)) * scale};
    double value[3] = {static_cast<double>(GetRValue(top)), static_cast<double>(GetGValue(top)),
                       static_cast<double>(GetBValue(top))};
    // Two pixels along each edge stay free for the frame; a height below 5 gives no rows.
    for (int y = 2; y <= height - 3; ++y) {
        RECT line{2, y, width - 2, y + 1};
        m_dcMem.FillSolidRect(
            &line, RGB(static_cast<BYTE>(value[0]), static_cast<BYTE>(value[1]), static_cast<BYTE>(value[2])));
        for (int c = 0; c < 3; ++c)
            value[c] += step[c];
    }
}

// LineTo leaves out the end point, so (x1, y1) lies one past the last pixel: from row 17 up to row
// 2, rows 17 to 3 are drawn.
void CCustomButton::DrawLine(COLORREF color, int x0, int y0, int x1, int y1)
{
    CPen pen(PS_SOLID, 1, color);
    HGDIOBJ old = m_dcMem.SelectObject(&pen);
    m_dcMem.MoveTo(x0, y0);
    m_dcMem.LineTo(x1, y1);
    // The pen must be out of the context before it is destroyed at the end of this scope.
    m_dcMem.SelectObject(old);
}

// The bevel of a gradient button: light towards the top left and dark towards the bottom right while
// up, the other way round while down.
void CCustomButton::DrawFrame(const RECT& rc)
{
    // The shades come from the gradient colours even when the face is plain, so SetGradientColors
    // also decides the frame of a button without a gradient.
    const COLORREF A = AverageColor(m_crGradientTop, m_crGradientBottom);
    const COLORREF P = ShadeColor(A, -0.1);
    const COLORREF Q = ShadeColor(A, 0.2);
    const int L = rc.left;
    const int T = rc.top;
    const int R = rc.right;
    const int B = rc.bottom;
    const COLORREF outer = m_bDown ? Q : P;
    const COLORREF inner = m_bDown ? P : Q;
    const int corner = m_bDown ? 3 : 4;
    DrawLine(outer, L, T + corner, L, B - 3);
    DrawLine(outer, L + corner, T, R - 4, T);
    DrawLine(A, L + 1, B - 3, L + 1, T + 2);
    DrawLine(A, L + 3, T + 1, R - 2, T + 1);
    DrawLine(inner, L + 3, B - 1, R - 3, B - 1);
    DrawLine(inner, R - 1, B - 4, R - 1, T + 2);
    const COLORREF bottomRight = m_bDown ? P : Q;
    // Three single pixels on a diagonal cut the corner between the bottom and right lines.
    for (POINT p : {POINT{R - 3, B - 1}, POINT{R - 2, B - 2}, POINT{R - 1, B - 3}})
        m_dcMem.SetPixel(p.x, p.y, bottomRight);
    if (m_bDown) {
        for (POINT p : {POINT{L, T + 3}, POINT{L + 1, T + 2}, POINT{L + 2, T + 1}})
            m_dcMem.SetPixel(p.x, p.y, Q);
    } else {
        m_dcMem.SetPixel(L + 2, T + 2, P);
    }
    DrawLine(A, L + 2, B - 2, R - 2, B - 2);
    DrawLine(A, R - 2, B - 3, R - 2, T + 1);
}

void CCustomButton::DrawImage(HBITMAP image, int x, int y)
{
    const int bw = static_cast<int>(m_nBitmapWidth);
    const int bh = static_cast<int>(m_nBitmapHeight);
    TransparentImage(m_dcMem, x, y, bw, bh, image, 0, 0, bw, bh, kImageKey);
}

void CCustomButton::DrawCaption(const WString& caption, RECT rc, UINT format)
{
    // Keeps the gradient or background visible between the letters.
    m_dcMem.SetBkMode(TRANSPARENT);
    m_dcMem.SetTextColor(m_bDown ? m_crDownText : m_crText);
    m_dcMem.DrawText(caption, &rc, format);
}

void CCustomButton::DrawCheckFace(const RECT& rc)
{
    const int W = rc.Width();
    const int H = rc.Height();
    FillBackground(rc);
    HBITMAP image = CurrentImage();
    if (!image) {
        // Without an image the layout below reserves room for the 16 by 16 system check box.
        m_nBitmapWidth = 16;
        m_nBitmapHeight = 16;
    }
    const int bw = static_cast<int>(m_nBitmapWidth);
    const int bh = static_cast<int>(m_nBitmapHeight);
    const WString caption = GetWindowText();
    const UINT format = CaptionFormat() | DT_WORDBREAK;
    RECT text{0, 0, W - (bw + 4), H};
    if (!caption.empty())
        m_dcMem.DrawText(caption, &text, format | DT_CALCRECT);
    const int th = caption.empty() ? 0 : text.Height();
    // Measuring may have narrowed the rectangle; the full width is restored so that right or
    // centre alignment has room to work in.
    text = RECT{0, 0, W - (bw + 4), th};
    const int imageY = (H - bh) / 2;
    // With W = 100 and bw = 16 the text is 80 wide: it moves to 20 to 100, or with the BS_RIGHT
    // bit to 18 to 98, which leaves two pixels at the right edge.
    text.Offset((GetStyle() & BS_RIGHT) ? bw + 2 : bw + 4, (H - th) / 2 - 1);
    if (image) {
        DrawImage(image, 0, imageY);
    } else {
        RECT box{0, imageY, 16, imageY + 16};
        m_dcMem.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bDown ? DFCS_CHECKED : 0));
    }
    if (!caption.empty())
        DrawCaption(caption, text, format);
}
