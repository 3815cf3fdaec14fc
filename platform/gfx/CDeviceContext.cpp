/*
 * Draws lines, rectangles, pixel blocks and text onto a surface with a selected pen, brush and
 * font, in the manner of a GDI device context. Drawing calls take logical coordinates, obtain a
 * clipped painter from Painter, add m_origin through ToSurface and turn colours into stored form
 * with DeviceColor. When there is no target, no painter is made and nothing is drawn. Handles and
 * their objects are swapped in pairs, and a bitmap also records the context that holds it. BitBlt
 * and TransparentImage use ConvertFrom between monochrome and colour; TextOut and DrawText both
 * end in DrawRun.
 */
#include "platform/gfx/CDeviceContext.h"

#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The clip of a memory context before anything narrows it: larger than any bitmap, small enough that
// offsetting it cannot overflow.
constexpr RECT kUnbounded{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// The limit is 3 * 128, so what counts is the plain sum of the channels: pure red (255) turns
// black, yellow (510) turns white.
uint32_t ToMonochrome(uint32_t rgb)
{
    const uint32_t sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    return sum >= 384 ? kWhite : kBlack;
}

// Bits 16 to 23 of the code are the truth table, and entries two places apart differ only in the
// source bit. Shifting by 2 lines those pairs up and 0x33 keeps one comparison per pair. PATCOPY's
// 0xF0 gives equal pairs, so no source is needed; SRCCOPY's 0xCC gives four unequal ones.
bool RopUsesSource(uint32_t rop)
{
    return (((rop >> 2) ^ rop) & 0x330000) != 0;
}

// Applies the truth table of a ternary raster operation bit by bit: for each of the eight combinations
// of pattern, source and destination bits whose table entry is 1, the bits in that combination are set.
uint32_t ApplyRop(uint8_t table, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t result = 0;
    for (int index = 0; index < 8; ++index) {
        if (((table >> index) & 1) == 0)
            continue;
        // Bit 2 of the index stands for the pattern, bit 1 for the source and bit 0 for the
        // destination. Table 0x88 has entries 3 and 7 set, which differ only in the pattern, so
        // together they yield s & d.
        result |= ((index & 4) ? p : ~p) & ((index & 2) ? s : ~s) & ((index & 1) ? d : ~d);
    }
    // The complements set the unused top byte, which a stored 0x00RRGGBB pixel must keep at zero.
    return result & 0x00FFFFFF;
}

// A rectangle given in unturned text coordinates relative to a reference point, turned counterclockwise
// by quarterTurns about that point.
RECT TurnBox(POINT ref, const RECT& box, int quarterTurns)
{
    // Surface y grows downwards, so one turn sends a text offset (x, y) to (y, -x). The edges
    // trade places to keep left below right and top below bottom: with the reference at (100,
    // 100), the box {0, 0, 30, 10} becomes {100, 70, 110, 100}, running upwards.
    switch (quarterTurns) {
    case 1:
        return RECT{ref.x + box.top, ref.y - box.right, ref.x + box.bottom, ref.y - box.left};
    case 2:
        return RECT{ref.x - box.right, ref.y - box.bottom, ref.x - box.left, ref.y - box.top};
    case 3:
        return RECT{ref.x - box.bottom, ref.y + box.left, ref.x - box.top, ref.y + box.right};
    default:
        return RECT{ref.x + box.left, ref.y + box.top, ref.x + box.right, ref.y + box.bottom};
    }
}

} // namespace

CDeviceContext::CDeviceContext(const Defaults& defaults, CSurface* surface, POINT origin, const RECT& clip)
    : m_surface(surface), m_origin(origin), m_clip(clip), m_pen(defaults.pen), m_brush(defaults.brush),
      m_font(defaults.font)
{
    // A null surface is what marks a memory context, and only that kind holds a bitmap; here it
    // must come with the defaults, as the object is used without a check.
    if (surface == nullptr) {
        m_bitmap = defaults.bitmap;
        m_bitmap.object->SetSelectedInto(this);
    }
}

std::unique_ptr<CDeviceContext> CDeviceContext::MakeMemory(const Defaults& defaults)
{
    // The constructor is private and thus out of reach of std::make_unique.
    return std::unique_ptr<CDeviceContext>(new CDeviceContext(defaults, nullptr, POINT{}, kUnbounded));
}

std::unique_ptr<CDeviceContext> CDeviceContext::MakeOverSurface(const Defaults& defaults, CSurface& surface,
                                                                POINT origin, const RECT& clip)
{
    std::unique_ptr<CDeviceContext> dc(new CDeviceContext(defaults, &surface, origin, kUnbounded));
    // The clip arrives in surface pixels, so SetArea replaces the placeholder with its logical
    // form.
    dc->SetArea(origin, clip);
    return dc;
}

// The bitmap is shared and may outlive this context, so its back pointer is cleared, but only
// while it still names this context.
CDeviceContext::~CDeviceContext()
{
    if (m_bitmap.object != nullptr && m_bitmap.object->SelectedInto() == this)
        m_bitmap.object->SetSelectedInto(nullptr);
}

// Takes the clip in surface pixels and stores it in logical ones: origin (20, 30) with clip {20,
// 30, 120, 80} gives {0, 0, 100, 50}. Any narrowing done by IntersectClip is discarded.
void CDeviceContext::SetArea(POINT origin, const RECT& clip)
{
    m_origin = origin;
    m_clip = clip;
    m_clip.Offset(-origin.x, -origin.y);
}

CDeviceContext::Handle CDeviceContext::SelectBitmap(Handle handle, std::shared_ptr<CGdiBitmap> bitmap)
{
    if (!IsMemory())
        return 0;
    // Reselecting the current bitmap has to be caught first, since it is marked as selected and
    // the next test would refuse it.
    if (bitmap == m_bitmap.object)
        return m_bitmap.handle;
    if (bitmap->SelectedInto() != nullptr)
        return 0;
    // The marks change before the exchange because that statement moves bitmap away and drops this
    // context's reference to the old one.
    m_bitmap.object->SetSelectedInto(nullptr);
    bitmap->SetSelectedInto(this);
    return std::exchange(m_bitmap, Selected<CGdiBitmap>{handle, std::move(bitmap)}).handle;
}

// The pen must not be null, since LineTo and Rectangle use it unchecked; the same holds for
// SelectBrush, whose object Rectangle and BitBlt dereference.
CDeviceContext::Handle CDeviceContext::SelectPen(Handle handle, std::shared_ptr<CGdiPen> pen)
{
    return std::exchange(m_pen, Selected<CGdiPen>{handle, std::move(pen)}).handle;
}

CDeviceContext::Handle CDeviceContext::SelectBrush(Handle handle, std::shared_ptr<CGdiBrush> brush)
{
    return std::exchange(m_brush, Selected<CGdiBrush>{handle, std::move(brush)}).handle;
}

// Unlike a pen or brush, a null font is allowed here: the text calls test HasFont before they use
// it.
CDeviceContext::Handle CDeviceContext::SelectFont(Handle handle, std::shared_ptr<CGdiFont> font)
{
    return std::exchange(m_font, Selected<CGdiFont>{handle, std::move(font)}).handle;
}

CSurface* CDeviceContext::Target() const
{
    return IsMemory() ? &m_bitmap.object->Pixels() : m_surface;
}

bool CDeviceContext::IsMonochrome() const
{
    return IsMemory() && m_bitmap.object->IsMonochrome();
}

uint32_t CDeviceContext::DeviceColor(COLORREF color) const
{
    // The top byte of a COLORREF is no part of the colour and is masked off before conversion.
    const uint32_t rgb = CSurface::FromColorRef(color & 0x00FFFFFF);
    return IsMonochrome() ? ToMonochrome(rgb) : rgb;
}

RECT CDeviceContext::ToSurface(RECT logical) const
{
    logical.Offset(m_origin.x, m_origin.y);
    return logical;
}

RECT CDeviceContext::ClipBox() const
{
    const CSurface* target = Target();
    if (target == nullptr)
        return RECT{};
    // The target's bounds are in surface pixels, so the clip is moved there for the intersection
    // and the result moved back to logical pixels.
    RECT box = IntersectRects(ToSurface(m_clip), target->Bounds());
    if (!box.IsEmpty())
        box.Offset(-m_origin.x, -m_origin.y);
    return box;
}

// The clip can only shrink here; SetArea is what widens it again.
void CDeviceContext::IntersectClip(const RECT& rect)
{
    m_clip = IntersectRects(m_clip, rect);
}

std::optional<CPainter> CDeviceContext::Painter(const RECT* extraClip) const
{
    CSurface* target = Target();
    if (target == nullptr)
        return std::nullopt;
    // The extra clip is logical like m_clip and narrows this one painter, leaving the context's
    // own clip as it was.
    RECT clip = ToSurface(m_clip);
    if (extraClip != nullptr)
        clip = IntersectRects(clip, ToSurface(*extraClip));
    return CPainter(*target, clip);
}

void CDeviceContext::LineTo(POINT to)
{
    const POINT from = m_state.position;
    // The position moves even when the pen is null or there is no target, so the next line still
    // starts where this one was meant to end.
    m_state.position = to;
    const CGdiPen& pen = *m_pen.object;
    if (pen.Style() == PS_NULL)
        return;
    if (auto painter = Painter())
        painter->DrawLine(ToSurface(from), ToSurface(to), DeviceColor(pen.Color()), pen.Width(),
                          pen.Style() == PS_DASH);
}

void CDeviceContext::Line(POINT from, POINT to, COLORREF color)
{
    if (auto painter = Painter())
        painter->DrawLine(ToSurface(from), ToSurface(to), DeviceColor(color), 1, false);
}

COLORREF CDeviceContext::SetPixel(POINT at, COLORREF color)
{
    auto painter = Painter();
    const POINT p = ToSurface(at);
    if (!painter || !painter->Clip().Contains(p))
        return CLR_INVALID;
    const uint32_t rgb = DeviceColor(color);
    painter->SetPixel(p.x, p.y, rgb);
    // Returns the colour as stored, so on a monochrome target the caller gets black or white,
    // whatever was asked for.
    return CSurface::ToColorRef(rgb);
}

COLORREF CDeviceContext::GetPixel(POINT at) const
{
    auto painter = Painter();
    const POINT p = ToSurface(at);
    // A pixel outside the clip reads as CLR_INVALID even when it lies on the surface.
    if (!painter || !painter->Clip().Contains(p))
        return CLR_INVALID;
    return CSurface::ToColorRef(Target()->GetPixel(p.x, p.y));
}

void CDeviceContext::FillRect(const RECT& rect, const CGdiBrush& brush)
{
    if (!brush.IsNull())
        FillRect(rect, brush.Color());
}

void CDeviceContext::FillRect(const RECT& rect, COLORREF color)
{
    if (auto painter = Painter())
        painter->FillRect(ToSurface(rect), DeviceColor(color));
}

void CDeviceContext::Rectangle(RECT rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    const CGdiPen& pen = *m_pen.object;
    if (pen.Style() == PS_NULL) {
        // Without an outline the fill reaches one pixel less far right and down, where the pen would be.
        FillRect(RECT{rect.left, rect.top, rect.right - 1, rect.bottom - 1}, *m_brush.object);
        return;
    }
    if (rect.Width() < 1 || rect.Height() < 1)
        return;
    // The right and bottom edges are exclusive: for {0, 0, 10, 10} the outline runs along 0 and 9
    // and the brush fills {1, 1, 9, 9}.
    FillRect(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, *m_brush.object);
    // The outline borrows LineTo, which moves the current position, so the caller's position is
    // put back at the end.
    const POINT saved = m_state.position;
    const LONG r = rect.right - 1;
    const LONG b = rect.bottom - 1;
    m_state.position = POINT{rect.left, rect.top};
    LineTo(POINT{r, rect.top});
    LineTo(POINT{r, b});
    LineTo(POINT{rect.left, b});
    LineTo(POINT{rect.left, rect.top});
    // A 1 x 1 rectangle is all corner, and the walk of empty lines above draws none of it.
    if (r == rect.left && b == rect.top) {
        if (auto painter = Painter())
            painter->SetPixel(r + m_origin.x, b + m_origin.y, DeviceColor(pen.Color()));
    }
    m_state.position = saved;
}

uint32_t CDeviceContext::ConvertFrom(uint32_t pixel, bool srcMonochrome, COLORREF srcBkColor) const
{
    // A monochrome source has only two meanings, so every pixel that is not exactly black counts
    // as background.
    if (srcMonochrome && !IsMonochrome())
        return DeviceColor(pixel == kBlack ? m_state.textColor : m_state.bkColor);
    // The match is exact: a colour one step away from the source's background turns black.
    if (!srcMonochrome && IsMonochrome())
        return pixel == CSurface::FromColorRef(srcBkColor & 0x00FFFFFF) ? kWhite : kBlack;
    return pixel;
}

bool CDeviceContext::BitBlt(POINT dest, SIZE size, const CDeviceContext* src, POINT srcAt, uint32_t rop)
{
    auto painter = Painter();
    if (!painter)
        return false;
    // An empty block succeeds with nothing drawn, but only once a target is known to exist.
    if (size.cx <= 0 || size.cy <= 0)
        return true;
    const uint8_t table = static_cast<uint8_t>(rop >> 16);
    // A null brush takes part in the operation as a black pattern.
    const uint32_t pattern = m_brush.object->IsNull() ? kBlack : DeviceColor(m_brush.object->Color());
    const POINT to = ToSurface(dest);
    // Operations that ignore the source are finished here, so PATCOPY and its like work with a
    // null src.
    if (!RopUsesSource(rop)) {
        const RECT area{to.x, to.y, to.x + size.cx, to.y + size.cy};
        CSurface& target = *Target();
        const RECT visible = IntersectRects(area, painter->Clip());
        for (int y = visible.top; y < visible.bottom; ++y) {
            uint32_t* row = target.Row(y);
            // The zero passed as source cannot affect the result, because the table was just shown
            // not to depend on it.
            for (int x = visible.left; x < visible.right; ++x)
                row[x] = IsMonochrome() ? ToMonochrome(ApplyRop(table, pattern, 0, row[x]))
                                        : ApplyRop(table, pattern, 0, row[x]);
        }
        return true;
    }
    if (src == nullptr)
        return false;
    const CSurface* source = src->Target();
    if (source == nullptr)
        return false;
    const POINT from = src->ToSurface(srcAt);
    const RECT srcRect{from.x, from.y, from.x + size.cx, from.y + size.cy};
    const bool srcMonochrome = src->IsMonochrome();
    // A plain copy is possible only when both sides are monochrome or both are colour; otherwise
    // each pixel needs ConvertFrom, even for SRCCOPY.
    if (rop == SRCCOPY && srcMonochrome == IsMonochrome()) {
        painter->Copy(*source, srcRect, to);
        return true;
    }
    // The background colour comes from the source context, for colour going to monochrome; in the
    // other direction ConvertFrom uses this context's own colours.
    const COLORREF srcBk = src->GetState().bkColor;
    painter->CopyCombined(*source, srcRect, to, [&](uint32_t s, uint32_t d) {
        const uint32_t result = ApplyRop(table, pattern, ConvertFrom(s, srcMonochrome, srcBk), d);
        return IsMonochrome() ? ToMonochrome(result) : result;
    });
    return true;
}

void CDeviceContext::TransparentImage(const RECT& dest, const CSurface& src, bool srcMonochrome, const RECT& srcRect,
                                      COLORREF transparent)
{
    auto painter = Painter();
    if (!painter)
        return;
    // The key is brought to the 0x00RRGGBB form of stored pixels, so it refers to the source's
    // colours and not to converted ones.
    const uint32_t key = CSurface::FromColorRef(transparent & 0x00FFFFFF);
    painter->CopyTransparent(src, srcRect, ToSurface(dest), key, [&](uint32_t pixel) {
        // No source context exists here to supply a background, so white stands in: going from
        // colour to monochrome, pure white stays white and the rest turns black.
        if (srcMonochrome != IsMonochrome())
            return ConvertFrom(pixel, srcMonochrome, RGB(255, 255, 255));
        return pixel;
    });
}

// Draws one line of text whose unturned top left corner is at the given logical point. When dx is
// given it must hold one advance for each code point of the line; it then replaces both the font's
// advances and the measured width.
void CDeviceContext::DrawRun(CPainter& painter, const CTextLayout::Line& line, POINT at, int quarterTurns,
                             bool expandTabs, const INT* dx)
{
    CFontFace& face = m_font.object->Face();
    const FontMetrics& metrics = face.Metrics();
    const POINT reference = ToSurface(at);
    const uint32_t ink = DeviceColor(m_state.textColor);
    int width = line.width;
    if (dx != nullptr) {
        width = 0;
        for (size_t i = 0; i < line.text.size(); ++i)
            width += dx[i];
    }
    // The background is laid down before the glyphs, which it would otherwise cover.
    if (m_state.bkMode == OPAQUE)
        painter.FillRect(TurnBox(reference, RECT{0, 0, width, metrics.height}, quarterTurns),
                         DeviceColor(m_state.bkColor));
    int index = 0;
    int pen = 0;
    const int underlineTop = metrics.ascent + metrics.underlineOffset;
    auto underline = [&](int left, int right) {
        painter.FillRect(TurnBox(reference, RECT{left, underlineTop, right, underlineTop + metrics.underlineThickness},
                                 quarterTurns),
                         ink);
    };
    CTextLayout::ForEachGlyph(face, line.text, expandTabs, [&](char32_t, int penX, const CGlyph& glyph) {
        // With dx of {8, 10, 6} the glyphs start at 0, 8 and 18, and the width is 24.
        const int x = dx != nullptr ? pen : penX;
        // A glyph without coverage, such as a space, paints nothing but still advances the pen and
        // the index.
        if (!glyph.coverage.empty())
            painter.BlendCoverage(glyph.coverage.data(), glyph.width, glyph.height, reference, x + glyph.left,
                                  metrics.ascent - glyph.top, ink, quarterTurns);
        // A prefix of -1 matches no glyph, so such a line gets no single underlined character.
        if (index == line.prefix)
            underline(x, x + glyph.advance);
        pen += dx != nullptr ? dx[index] : 0;
        ++index;
    });
    if (m_font.object->LogFont().lfUnderline != 0)
        underline(0, width);
}

void CDeviceContext::TextOut(POINT at, UINT options, const RECT* rect, WStringView text, const INT* dx)
{
    if (!HasFont())
        return;
    const bool clipped = rect != nullptr && (options & ETO_CLIPPED) != 0;
    auto painter = Painter(clipped ? rect : nullptr);
    if (!painter)
        return;
    // This fill follows the ETO_OPAQUE option and covers the given rectangle; the fill in DrawRun
    // follows bkMode and covers the text's own extent. Either can happen without the other.
    if (rect != nullptr && (options & ETO_OPAQUE) != 0)
        painter->FillRect(ToSurface(*rect), DeviceColor(m_state.bkColor));
    CTextLayout::Line line{CTextLayout::Decode(text), 0, -1};
    // Explicit advances are given per UTF-16 unit; they only line up with code points when there are
    // no surrogate pairs, so a text with pairs takes the font's own advances.
    if (line.text.size() != text.size())
        dx = nullptr;
    // The measured width serves when dx is null; otherwise DrawRun sums the advances instead.
    line.width = CTextLayout::Measure(m_font.object->Face(), line.text, false);
    DrawRun(*painter, line, at, m_font.object->QuarterTurns(), false, dx);
}

int CDeviceContext::DrawText(WStringView text, RECT* rect, UINT format)
{
    if (!HasFont())
        return 0;
    CFontFace& face = m_font.object->Face();
    const int lineHeight = face.Metrics().height;
    const std::vector<CTextLayout::Line> lines = CTextLayout::Layout(face, text, format, rect->Width());
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    // Empty text counts as no height, however many lines the layout returns for it.
    const int total = text.empty() ? 0 : lineHeight * static_cast<int>(lines.size());
    // Measuring moves only the right and bottom edges, keeps the top left corner and draws
    // nothing.
    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (singleLine && (format & DT_VCENTER) != 0)
        y = rect->top + (rect->Height() - total) / 2;
    else if (singleLine && (format & DT_BOTTOM) != 0)
        y = rect->bottom - total;
    if (text.empty())
        return 0;
    auto painter = Painter((format & DT_NOCLIP) != 0 ? nullptr : rect);
    if (painter) {
        const bool expandTabs = (format & DT_EXPANDTABS) != 0;
        int lineTop = y;
        for (const auto& line : lines) {
            int x = rect->left;
            if ((format & DT_CENTER) != 0)
                x = rect->left + (rect->Width() - line.width) / 2;
            else if ((format & DT_RIGHT) != 0)
                x = rect->right - line.width;
            // The turn is fixed at 0, so text drawn through here stays level even with a font that
            // TextOut would rotate.
            DrawRun(*painter, line, POINT{x, lineTop}, 0, expandTabs, nullptr);
            lineTop += lineHeight;
        }
    }
    // For an aligned single line the result reaches from the rectangle's top to the text's bottom:
    // 12 + 16 = 28 in the case above. It is returned even when there was no target to draw on.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)) != 0)
        return y - rect->top + total;
    return total;
}

SIZE CDeviceContext::TextExtent(WStringView text) const
{
    if (!HasFont())
        return SIZE{};
    CFontFace& face = m_font.object->Face();
    // Measures with the same call as TextOut, so the width matches what TextOut uses when no
    // explicit advances apply.
    return SIZE{CTextLayout::Measure(face, CTextLayout::Decode(text), false), face.Metrics().height};
}
