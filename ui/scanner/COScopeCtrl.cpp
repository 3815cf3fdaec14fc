/*
 * Plots samples as a bar history that scrolls to the left, built from two off-screen layers. The
 * grid layer holds the background, frame, guides and labels; the trace layer holds the bars on
 * white. Rebuild lays out the plot, redraws the grid and empties the trace, and the setters for
 * range, units and colours all end in it, so changing one of them clears the history. AddSample
 * smooths a value, adds its bar to the trace layer and invalidates the window. OnPaint then lays
 * the trace over the grid, with white as the transparent colour.
 */
#include "ui/scanner/COScopeCtrl.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/MessageMapEntries.h"
#include "ui/controls/ControlWindowClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr COLORREF kTransparent = RGB(255, 255, 255);
constexpr int kLabelFontHeight = 14;

// The digits of a range limit as the left margin counts them: |trunc(log10 |limit|)|, 0 for 0.
int DigitTerm(double limit)
{
    // log10(0) is minus infinity, which cannot be converted to int.
    if (limit == 0.0)
        return 0;
    return std::abs(static_cast<int>(std::log10(std::fabs(limit))));
}

// A colour channel from a fraction of 255, truncated, low 8 bits.
BYTE Channel(double value)
{
    return static_cast<BYTE>(static_cast<int64_t>(value) & 0xFF);
}

WString LimitText(double limit)
{
    char text[16];
    // The fraction is cut off, not rounded: a limit of 99.9 is labelled 99.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(limit));
    return WStrFromAscii(text);
}

// The escapement is in tenths of a degree: 900 turns the text upright, reading from bottom to top.
void MakeLabelFont(CFont* font, int escapement)
{
    font->CreateFont(kLabelFontHeight, 0, escapement, 0, FW_LIGHT, 0, 0, 0, 0, 0, 0, DEFAULT_QUALITY, FF_SWISS,
                     u"Tahoma");
}
} // namespace

COScopeCtrl::COScopeCtrl()
{
    m_backBrush.CreateSolidBrush(m_backColor);
    RegisterWindowClass();
}

COScopeCtrl::~COScopeCtrl()
{
    ReleaseLayer(&m_gridLayer);
    ReleaseLayer(&m_traceLayer);
}

void COScopeCtrl::RegisterWindowClass()
{
    EnsureControlClass(kOScopeWindowClass, LoadCursor(nullptr, IDC_ARROW),
                       reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
}

BOOL COScopeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CreateEx(0, kOScopeWindowClass, nullptr, style, rect, parent, id))
        return FALSE;
    Rebuild();
    return TRUE;
}

const CMessageMap* COScopeCtrl::GetMessageMap() const
{
    static const CMessageMap map(CWnd::GetMessageMap(), {
                                                            msg::Paint(&COScopeCtrl::OnPaint),
                                                            msg::EraseBkgnd(&COScopeCtrl::OnEraseBkgnd),
                                                            msg::Size(&COScopeCtrl::OnSize),
                                                            msg::LButtonDown(&COScopeCtrl::OnLButtonDown),
                                                        });
    return &map;
}

void COScopeCtrl::SetValueRange(double lower, double upper, int decimals)
{
    m_lower = lower;
    m_upper = upper;
    m_decimals = decimals;
    m_range = upper - lower;
    UpdateScale();
    Rebuild();
}

void COScopeCtrl::SetUnitsLabel(WStringView units)
{
    m_unitsText = WString(units);
    Rebuild();
}

void COScopeCtrl::SetFrameColor(COLORREF color)
{
    m_frameColor = color;
    Rebuild();
}

void COScopeCtrl::SetBackgroundColor(COLORREF color)
{
    m_backColor = color;
    m_backBrush.CreateSolidBrush(color);
    Rebuild();
}

// A plot 100 pixels high with a range of -100 to -50 gives 2 pixels per unit.
void COScopeCtrl::UpdateScale()
{
    // A range without extent scales nothing: no bar is drawn until a valid range is set.
    m_scale = HasValidRange() ? m_plotHeight / m_range : 0.0;
}

void COScopeCtrl::UpdateLayout()
{
    GetClientRect(&m_clientRect);
    m_clientHeight = m_clientRect.bottom - m_clientRect.top;
    m_clientWidth = m_clientRect.right - m_clientRect.left;
    // Provisional: Rebuild replaces the left edge once it has worked out the label margin.
    m_plotLeft = 20;
    m_plotTop = 10;
    m_plotRight = m_clientRect.right - 10;
    m_plotBottom = m_clientRect.bottom - 25;
    m_plotHeight = m_plotBottom - m_plotTop;
    m_plotWidth = m_plotRight - m_plotLeft;
    UpdateScale();
    m_started = false;
}

bool COScopeCtrl::MakeLayer(Layer* layer, CDC* compatible, int width, int height)
{
    if (layer->dc.GetSafeHdc())
        return true;
    // The bitmap is made from the window's DC, since one made from a new memory DC would be
    // monochrome.
    if (!layer->dc.CreateCompatibleDC(compatible) || !layer->bitmap.CreateCompatibleBitmap(compatible, width, height)) {
        ReleaseLayer(layer);
        return false;
    }
    layer->previousBitmap = layer->dc.SelectObject(&layer->bitmap);
    return true;
}

// The bitmap leaves the DC before it is deleted, as GDI requires. A half-made layer has nothing
// selected yet and skips that step.
void COScopeCtrl::ReleaseLayer(Layer* layer)
{
    if (layer->previousBitmap)
        layer->dc.SelectObject(layer->previousBitmap);
    layer->previousBitmap = nullptr;
    layer->bitmap.DeleteObject();
    layer->dc.DeleteDC();
}

void COScopeCtrl::Rebuild()
{
    UpdateLayout();
    CClientDC client(this);
    if (!MakeLayer(&m_gridLayer, &client, m_clientWidth, m_clientHeight) ||
        !MakeLayer(&m_traceLayer, &client, m_clientWidth, m_clientHeight))
        return;

    CDC& grid = m_gridLayer.dc;
    grid.SetBkColor(m_backColor);
    grid.FillRect(&m_clientRect, &m_backBrush);
    // Limits of -100 and 0 without decimals give (2 + 0 + 4) * 6 = 36 pixels for the labels. The
    // width follows from the new left edge.
    m_plotLeft = m_clientRect.left + (MarginDigits() + m_decimals + 4) * 6;
    m_plotWidth = m_plotRight - m_plotLeft;
    DrawFrame();
    DrawGuides();
    DrawLabels();

    // White is the trace layer's transparent colour: an empty trace is all white.
    m_traceLayer.dc.SetBkColor(m_backColor);
    FillWhite(m_clientRect.left, m_clientRect.top, m_clientRect.right, m_clientRect.bottom);
    Invalidate(TRUE);
}

int COScopeCtrl::MarginDigits() const
{
    return std::max(DigitTerm(m_lower), DigitTerm(m_upper));
}

void COScopeCtrl::DrawFrame()
{
    CDC& grid = m_gridLayer.dc;
    CPen pen(PS_SOLID, 0, m_frameColor);
    HGDIOBJ previous = grid.SelectObject(&pen);
    grid.MoveTo(m_plotLeft, m_plotTop);
    grid.LineTo(m_plotRight + 1, m_plotTop);
    grid.LineTo(m_plotRight + 1, m_plotBottom + 1);
    grid.LineTo(m_plotLeft, m_plotBottom + 1);
    grid.LineTo(m_plotLeft, m_plotTop);
    grid.SelectObject(previous);
}

void COScopeCtrl::DrawGuides()
{
    CDC& grid = m_gridLayer.dc;
    int mid = (m_plotBottom + m_plotTop) / 2;
    int quarter = m_plotHeight / 4;
    for (int x = m_plotLeft; x < m_plotRight; x += 4) {
        grid.SetPixel(x, mid - quarter, m_frameColor);
        grid.SetPixel(x, mid, m_frameColor);
        grid.SetPixel(x, mid + quarter, m_frameColor);
    }
}

void COScopeCtrl::DrawLabels()
{
    CDC& grid = m_gridLayer.dc;
    CFont axisFont;
    CFont unitsFont;
    MakeLabelFont(&axisFont, 0);
    MakeLabelFont(&unitsFont, 900);
    HGDIOBJ previous = grid.SelectObject(&axisFont);
    grid.SetTextColor(m_frameColor);

    WString upper = LimitText(m_upper);
    SIZE size = grid.GetTextExtent(upper);
    grid.ExtTextOut(m_plotLeft - size.cx - 4, m_plotTop, ETO_OPAQUE, nullptr, upper);
    WString lower = LimitText(m_lower);
    size = grid.GetTextExtent(lower);
    grid.ExtTextOut(m_plotLeft - size.cx - 4, m_plotBottom - size.cy, ETO_OPAQUE, nullptr, lower);

    grid.SelectObject(&unitsFont);
    size = grid.GetTextExtent(m_unitsText);
    int x = (m_plotLeft + m_clientRect.left) / 2;
    // The turned text runs upward from y, so it starts half its length below the middle: 40 pixels
    // long around 60, it starts at 80 and ends at 40.
    int y = (m_plotBottom + m_plotTop) / 2 + size.cx / 2;
    grid.ExtTextOut(x, y, ETO_OPAQUE, nullptr, m_unitsText);
    // Both fonts are local and the layer outlives them, so neither may stay selected.
    grid.SelectObject(previous);
}

// Clips the value to the range, averages it with the level held so far, and returns that earlier
// level. With a range of -100 to 0 and -60 held, a sample of 20 counts as 0, makes the new level
// -30 and returns -60.
double COScopeCtrl::AddSample(double value)
{
    double previous = m_current;
    double clipped = value < m_lower ? m_lower : (value > m_upper ? m_upper : value);
    m_current = (clipped + previous) * 0.5;
    DrawSample();
    Invalidate(TRUE);
    return previous;
}

void COScopeCtrl::FillWhite(int left, int top, int right, int bottom)
{
    RECT area{left, top, right, bottom};
    ::FillRect(m_traceLayer.dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void COScopeCtrl::DrawSample()
{
    if (!m_traceLayer.dc.GetSafeHdc() || !HasValidRange())
        return;
    CDC& trace = m_traceLayer.dc;
    // Moves the trace m_shift pixels to the left within its own bitmap; BitBlt copes with the
    // overlap. The strip freed at the right still holds old bars and is whitened next.
    trace.BitBlt(m_plotLeft, m_plotTop + 1, m_plotWidth, m_plotHeight, &trace, m_plotLeft + m_shift, m_plotTop + 1,
                 SRCCOPY);
    FillWhite(m_plotRight - m_shift, m_plotTop, m_plotRight, m_plotBottom);

    // Heights count up from the bottom: with the bottom at 110, a lower limit of -100 and a scale
    // of 1, -40 lands at y 50.
    int previousY = m_plotBottom - static_cast<int>((m_previous - m_lower) * m_scale);
    int currentY = m_plotBottom - static_cast<int>((m_current - m_lower) * m_scale);
    int x0 = m_plotRight - 3;
    int x1 = m_plotRight - 1;
    if (!m_started) {
        // The first sample after a layout only sets where the trace starts.
        m_started = true;
        previousY = currentY;
        x0 = x1;
    }

    CPen pen(PS_SOLID, 1, SampleColor());
    HGDIOBJ previousPen = trace.SelectObject(&pen);
    for (int x = x0; x < x1; ++x) {
        trace.MoveTo(x, currentY);
        // LineTo leaves out its end point, so the + 1 takes the bar down to m_plotBottom itself.
        trace.LineTo(x, m_plotBottom + 1);
    }
    trace.SelectObject(previousPen);

    if (previousY <= m_plotTop || currentY <= m_plotTop)
        FillWhite(x0, m_clientRect.top, x1 + 1, m_plotTop + 1);
    if (previousY >= m_plotBottom || currentY >= m_plotBottom)
        FillWhite(x0, m_plotBottom + 1, x1 + 1, m_clientRect.bottom + 1);
    m_previous = m_current;
}

// Runs from red at the lower limit through yellow to green at the upper one. For -100 to 0, -75
// gives RGB(255, 127, 0) and -25 gives RGB(127, 255, 0). Both divisions rely on the range check
// that DrawSample makes first.
COLORREF COScopeCtrl::SampleColor() const
{
    double mid = (m_upper + m_lower) * 0.5;
    if (m_current > mid)
        return RGB(Channel((1.0 - (m_current - mid) / (m_upper - mid)) * 255.0), 255, 0);
    return RGB(255, Channel(((m_current - m_lower) / (mid - m_lower)) * 255.0), 0);
}

void COScopeCtrl::OnPaint()
{
    // Constructed before any early return, so the update region is validated even when no bitmap
    // can be had.
    CPaintDC paint(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, m_clientWidth, m_clientHeight))
        return;
    HGDIOBJ previous = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, m_clientWidth, m_clientHeight, &m_gridLayer.dc, 0, 0, SRCCOPY);
    memory.TransparentImage(0, 0, m_clientWidth, m_clientHeight, &m_traceLayer.dc, 0, 0, m_clientWidth, m_clientHeight,
                            kTransparent);
    paint.BitBlt(0, 0, m_clientWidth, m_clientHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

BOOL COScopeCtrl::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so erasing it first would only add flicker.
    return TRUE;
}

void COScopeCtrl::OnSize(UINT type, int width, int height)
{
    CWnd::OnSize(type, width, height);
    UpdateLayout();
}

void COScopeCtrl::OnLButtonDown(UINT flags, POINT point)
{
    // Taps on the graph belong to the page under it: it leaves the history view on them.
    if (CWnd* parent = GetParent()) {
        // The parent expects the point in its own client coordinates.
        MapWindowPoints(m_hWnd, parent->m_hWnd, &point, 1);
        parent->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    }
    CWnd::OnLButtonDown(flags, point);
}
