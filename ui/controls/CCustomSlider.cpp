/*
 * Turns pen taps and drags into a position within a range and paints it as a thumb over a
 * background image. PositionAt maps a pixel to a position and ThumbOrigin maps a position back to
 * a pixel; both work from the thumb's centre, so a change to one needs the matching change to the
 * other. The pen handlers store the position, tell the parent through Report and invalidate the
 * window. The erase that follows clears the off-screen surface, and OnPaint draws the images there
 * and copies the result to the screen.
 */
#include "ui/controls/CCustomSlider.h"

#include "platform/framework/CPaintDC.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/controls/CommCtrl.h"
#include "ui/controls/ControlWindowClass.h"
#include "ui/controls/OffscreenSurface.h"

#include <algorithm>
#include <set>

namespace {
const CRuntimeClass kCustomSliderClass("CCustomSlider", CWnd::ThisClass());

constexpr COLORREF kImageKey = RGB(0, 0, 0);

void ReadSize(HBITMAP image, uint32_t* width, uint32_t* height)
{
    BITMAP header;
    bool ok = GetObjectW(image, sizeof header, &header) != 0;
    *width = ok ? static_cast<uint32_t>(header.bmWidth) : 0;
    *height = ok ? static_cast<uint32_t>(header.bmHeight) : 0;
}
} // namespace

const CRuntimeClass* CCustomSlider::ThisClass()
{
    return &kCustomSliderClass;
}

CCustomSlider::CCustomSlider() : m_crBackground(GetSysColor(COLOR_WINDOW))
{
    // The null brush paints nothing; the background colour comes from OnEraseBkgnd instead.
    EnsureControlClass(u"CustomSliderClass", nullptr, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

CCustomSlider::~CCustomSlider()
{
    // The set drops duplicates: SetBitmaps lets the dragged thumb share the rest thumb's handle,
    // which must be deleted only once.
    for (HBITMAP image : std::set<HBITMAP>{m_hBitmapBack, m_hBitmapThumb, m_hBitmapThumbDown})
        if (image)
            DeleteObject(image);
    // GDI cannot delete a bitmap that is still selected into a device context, and m_bmpMem is
    // destroyed before m_dcMem, so the surface is taken out here.
    if (m_hOldBitmap)
        m_dcMem.SelectObject(m_hOldBitmap);
}

const CMessageMap* CCustomSlider::GetMessageMap() const
{
    static const CMessageMap map(CWnd::GetMessageMap(), {
                                                            msg::EraseBkgnd(&CCustomSlider::OnEraseBkgnd),
                                                            msg::Paint(&CCustomSlider::OnPaint),
                                                            msg::LButtonDown(&CCustomSlider::OnLButtonDown),
                                                            msg::LButtonUp(&CCustomSlider::OnLButtonUp),
                                                            msg::MouseMove(&CCustomSlider::OnMouseMove),
                                                        });
    return &map;
}

void CCustomSlider::SetRange(uint32_t nMin, uint32_t nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    Repaint();
}

void CCustomSlider::SetPos(uint32_t nPos)
{
    // The upper limit goes first, so the minimum wins if the range is reversed. The parent is not
    // told of a position set here.
    if (nPos > m_nMax)
        nPos = m_nMax;
    if (nPos < m_nMin)
        nPos = m_nMin;
    if (nPos == m_nPos)
        return;
    m_nPos = nPos;
    Repaint();
}

void CCustomSlider::SetInverted(bool bInverted)
{
    m_bInverted = bInverted;
    Repaint();
}

void CCustomSlider::SetBackgroundColor(COLORREF cr)
{
    m_crBackground = cr;
    Repaint();
}

// A null hBack or hThumb keeps the present image, but a null hThumbDown replaces the present
// dragged thumb with the rest thumb. The size of hThumbDown is not read: OnPaint draws it with the
// rest thumb's size, so the two must measure the same.
void CCustomSlider::SetBitmaps(HBITMAP hBack, HBITMAP hThumb, HBITMAP hThumbDown)
{
    const std::set<HBITMAP> old{m_hBitmapBack, m_hBitmapThumb, m_hBitmapThumbDown};
    if (hBack) {
        m_hBitmapBack = hBack;
        ReadSize(hBack, &m_nBackWidth, &m_nBackHeight);
    }
    if (hThumb) {
        m_hBitmapThumb = hThumb;
        ReadSize(hThumb, &m_nThumbWidth, &m_nThumbHeight);
    }
    m_hBitmapThumbDown = hThumbDown ? hThumbDown : m_hBitmapThumb;
    // Compared after the three members are set, so an image that only changed its role survives.
    for (HBITMAP image : old)
        if (image && image != m_hBitmapBack && image != m_hBitmapThumb && image != m_hBitmapThumbDown)
            DeleteObject(image);
}

SIZE CCustomSlider::ClientSize() const
{
    RECT client;
    GetClientRect(&client);
    return SIZE{client.Width(), client.Height()};
}

// The thumb's distance from the low end, in pixels: the position's share of the range times the room
// the thumb has, in unsigned arithmetic wide enough for the whole range. A position that a later
// SetRange left outside the range is drawn at the nearer end, and a thumb with no room stays at the
// low end.
int64_t CCustomSlider::ThumbOffset(int64_t room) const
{
    if (!HasRange() || room <= 0)
        return 0;
    // Range 0 to 100, position 25 and room 180 give 25 * 180 / 100 = 45 pixels.
    const uint64_t share = std::clamp(m_nPos, m_nMin, m_nMax) - m_nMin;
    return static_cast<int64_t>(share * static_cast<uint64_t>(room) / (m_nMax - m_nMin));
}

// Divisions truncate.
POINT CCustomSlider::ThumbOrigin() const
{
    const SIZE size = ClientSize();
    const int64_t W = size.cx;
    const int64_t H = size.cy;
    const int64_t tw = m_nThumbWidth;
    const int64_t th = m_nThumbHeight;
    const int64_t e = ThumbOffset(m_bHorizontal ? W - tw : H - th);
    if (m_bHorizontal) {
        // For a slider 200 wide, a thumb 20 wide and e 45, the centre is 55 and the left edge 45;
        // inverted, the centre is 200 - 45 - 10 = 145 and the left edge 135.
        const int64_t centre = m_bInverted ? W - e - tw / 2 : e + tw / 2;
        return POINT{static_cast<LONG>(centre - tw / 2), static_cast<LONG>((H - th) / 2)};
    }
    const int64_t centre = m_bInverted ? e + th / 2 : H - e - th / 2;
    return POINT{static_cast<LONG>((W - tw) / 2), static_cast<LONG>(centre - th / 2)};
}

uint32_t CCustomSlider::PositionAt(int p) const
{
    if (!HasRange())
        return m_nMin;
    const SIZE size = ClientSize();
    const int64_t L = m_bHorizontal ? size.cx : size.cy;
    const uint32_t t = m_bHorizontal ? m_nThumbWidth : m_nThumbHeight;
    const int64_t half = t / 2;
    // Low is the end where the position is lowest: the left of a horizontal slider, the bottom of a
    // vertical one, unless inverted.
    const bool lowAtStart = m_bHorizontal != m_bInverted;
    uint32_t result;
    // The thumb's centre cannot come nearer to an end than half its length, so a pen in that
    // margin gives the limit itself.
    if (p < half) {
        result = lowAtStart ? m_nMin : m_nMax;
    } else if (p > L - half) {
        result = lowAtStart ? m_nMax : m_nMin;
    } else {
        // A thumb as long as the slider leaves no room to move: the quotient is then 0. The product is
        // wide enough for the whole range, and the quotient never passes the far end.
        const int64_t room = L - t;
        const uint64_t range = m_nMax - m_nMin;
        // With length 200, thumb 20 and range 0 to 100, p 55 gives 45 * 100 / 180 = 25, the
        // position whose thumb is centred at 55. With a thumb of 21, half is 10 and p 190 gives
        // 180 over a room of 179, hence the limit to range below.
        const uint64_t q = room <= 0 ? 0 : static_cast<uint64_t>(p - half) * range / static_cast<uint64_t>(room);
        const uint32_t step = static_cast<uint32_t>(std::min(q, range));
        result = lowAtStart ? m_nMin + step : m_nMax - step;
    }
    if (result > m_nMax)
        result = m_nMax;
    if (result < m_nMin)
        result = m_nMin;
    return result;
}

void CCustomSlider::Report(UINT code)
{
    // The message has 16 bits for the position: 70000 arrives as 4464. GetPos gives the whole
    // value.
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    ::SendMessage(parent, m_bHorizontal ? WM_HSCROLL : WM_VSCROLL,
                  MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(m_nPos)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCustomSlider::OnLButtonDown(UINT, POINT point)
{
    m_bDragging = true;
    // Capture keeps the moves coming after the pen leaves the window, which is how OnMouseMove
    // notices that the drag is over.
    SetCapture();
    m_nPos = PositionAt(m_bHorizontal ? point.x : point.y);
    Report(SB_THUMBPOSITION);
    Repaint();
    Default();
}

void CCustomSlider::OnMouseMove(UINT, POINT point)
{
    if (m_bDragging) {
        RECT client;
        GetClientRect(&client);
        if (client.Contains(point)) {
            m_nPos = PositionAt(m_bHorizontal ? point.x : point.y);
            Report(SB_THUMBTRACK);
        } else {
            // Leaving the window ends the drag; the last position tracked inside stays and is
            // reported as final.
            m_bDragging = false;
            ::ReleaseCapture();
            Report(SB_THUMBPOSITION);
        }
        Repaint();
    }
    Default();
}

void CCustomSlider::OnLButtonUp(UINT, POINT)
{
    // The lift point is not used: the position from the last tap or move is the one reported.
    m_bDragging = false;
    ::ReleaseCapture();
    Repaint();
    Report(SB_THUMBPOSITION);
    Default();
}

// Clears the surface, not the screen. Without it the thumb's previous picture would stay under the
// new one, which is why Repaint invalidates with TRUE.
BOOL CCustomSlider::OnEraseBkgnd(CDC*)
{
    if (m_bSurfaceReady) {
        RECT client{0, 0, m_surfaceSize.cx, m_surfaceSize.cy};
        CBrush brush(m_crBackground);
        m_dcMem.SetBrushOrg(0, 0);
        m_dcMem.FillRect(&client, &brush);
    }
    return TRUE;
}

void CCustomSlider::OnPaint()
{
    // Beginning the paint sends the pending erase, so the surface is cleared before the images are
    // drawn below.
    CPaintDC dc(this);
    const SIZE size = ClientSize();
    if (!m_bSurfaceReady) {
        // The orientation is read once, before the first surface is made; until then the slider
        // counts as horizontal.
        m_bHorizontal = (GetStyle() & TBS_VERT) == 0;
        if (!FitOffscreenSurface(*this, m_dcMem, m_bmpMem, m_hOldBitmap, m_surfaceSize, size))
            return;
        m_bSurfaceReady = true;
        // The erase of this first paint came before the surface existed.
        OnEraseBkgnd(nullptr);
    } else if (!(m_surfaceSize == size)) {
        // The surface follows a later change of size, starting from the background colour.
        if (!FitOffscreenSurface(*this, m_dcMem, m_bmpMem, m_hOldBitmap, m_surfaceSize, size))
            return;
        OnEraseBkgnd(nullptr);
    }
    // The thumb depends on the background image: without one, only the background colour is shown.
    if (m_hBitmapBack) {
        TransparentImage(m_dcMem, 0, 0, static_cast<int>(m_nBackWidth), static_cast<int>(m_nBackHeight), m_hBitmapBack,
                         0, 0, static_cast<int>(m_nBackWidth), static_cast<int>(m_nBackHeight), kImageKey);
        HBITMAP thumb = m_bDragging ? m_hBitmapThumbDown : m_hBitmapThumb;
        if (thumb) {
            const POINT at = ThumbOrigin();
            const int tw = static_cast<int>(m_nThumbWidth);
            const int th = static_cast<int>(m_nThumbHeight);
            TransparentImage(m_dcMem, at.x, at.y, tw, th, thumb, 0, 0, tw, th, kImageKey);
        }
    }
    dc.BitBlt(0, 0, size.cx, size.cy, &m_dcMem, 0, 0, SRCCOPY);
}
