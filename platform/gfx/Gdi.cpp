/*
 * Turns the flat, handle-based drawing calls into work on objects. A call first looks its handles
 * up in the shared CGdiHandleTable and checks its arguments; what passes goes to the
 * CDeviceContext found, which holds the selected objects, colours, current position and clip.
 * Creation calls run the other way: they build a pen, brush, font or bitmap, put it in the table
 * and return the table's number in the shape of a pointer. System colours sit in CSysColorTable, a
 * second shared object that needs no handle. No lock is taken here, so calls must stay on one
 * thread.
 */
#include "platform/gfx/Gdi.h"

#include "platform/base/WString.h"
#include "platform/gfx/CBmpReader.h"
#include "platform/gfx/CDeviceContext.h"
#include "platform/gfx/CFontLibrary.h"
#include "platform/gfx/CFrameControl.h"
#include "platform/gfx/CGdiHandleTable.h"
#include "platform/gfx/CSysColorTable.h"
#include "platform/sys/Resources.h"

#include <cstring>
#include <utility>

namespace {

using Handle = CGdiHandleTable::Handle;
using Kind = CGdiDrawingObject::Kind;

CGdiHandleTable& Table()
{
    return CGdiHandleTable::Instance();
}

Handle ToHandle(const void* handle)
{
    // The pointer only carries a number and is never dereferenced; a null handle becomes 0.
    return reinterpret_cast<Handle>(handle);
}

// Reverses ToHandle. A result of 0 becomes a null pointer, which is how a failure inside the table
// or a context reaches the caller as NULL.
template <class H> H FromHandle(Handle handle)
{
    return reinterpret_cast<H>(handle);
}

// The pointer is borrowed from the table for the length of one call. Each caller tests it for null
// before use, and none keeps it, because DeleteDC can remove the context between calls.
CDeviceContext* Context(HDC hdc)
{
    return Table().FindContext(ToHandle(hdc));
}

// The text of a call: count -1 reads up to the terminating zero.
WStringView TextOf(const WCHAR* text, int count)
{
    // Tested before the count, so a count is never applied to a null pointer; the result is an
    // empty text.
    if (text == nullptr)
        return WStringView();
    if (count < 0)
        return WStringView(text);
    return WStringView(text, static_cast<size_t>(count));
}

// A brush argument: a handle, or a system colour index + 1.
std::shared_ptr<CGdiBrush> BrushOf(HBRUSH brush)
{
    const Handle value = ToHandle(brush);
    // COLOR_BTNFACE + 1 arrives as 16 and gives the brush of index 15. Values 1 to 27 are taken as
    // colours before handles are considered, so a table handle in that range could not be used as
    // a brush here.
    if (value >= 1 && value <= static_cast<Handle>(COLOR_COUNT))
        return Table().Find<CGdiBrush>(Table().SysColorBrush(static_cast<int>(value - 1)), Kind::Brush);
    return Table().Find<CGdiBrush>(value, Kind::Brush);
}

// The bitmap starts at 0 x 0 with only its depth set, then takes over the decoded pixels by move,
// which avoids copying them. The depth is the image's own, and GetObjectW reports it later.
HBITMAP AddBitmap(BmpImage image)
{
    auto bitmap = std::make_shared<CGdiBitmap>(0, 0, image.bitsPerPixel);
    bitmap->Pixels() = std::move(image.pixels);
    return FromHandle<HBITMAP>(Table().AddObject(std::move(bitmap)));
}

} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    // The context serves only as a validity check: null is accepted, an unknown handle is refused,
    // and nothing is taken over from a valid one.
    if (hdc != nullptr && Context(hdc) == nullptr)
        return nullptr;
    return FromHandle<HDC>(Table().AddContext(CDeviceContext::MakeMemory(Table().Defaults())));
}

HDC CreateSurfaceDC(CSurface& surface, POINT origin, const RECT& clip)
{
    return FromHandle<HDC>(
        Table().AddContext(CDeviceContext::MakeOverSurface(Table().Defaults(), surface, origin, clip)));
}

BOOL SetSurfaceDCArea(HDC hdc, POINT origin, const RECT& clip)
{
    CDeviceContext* dc = Context(hdc);
    // Only a surface context has an origin and clip that the caller may move, so memory contexts
    // are refused.
    if (dc == nullptr || dc->IsMemory())
        return FALSE;
    dc->SetArea(origin, clip);
    return TRUE;
}

BOOL DeleteDC(HDC hdc)
{
    return Table().RemoveContext(ToHandle(hdc)) ? TRUE : FALSE;
}

// HGDIOBJ says nothing about the type, so the kind stored in the object picks the slot, and that
// same check makes each static cast valid. The handle travels with the shared pointer: the handle
// is what a later selection returns as the previous object, while the pointer keeps the object
// alive if its handle is deleted meanwhile.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    CDeviceContext* dc = Context(hdc);
    std::shared_ptr<CGdiDrawingObject> found = Table().FindObject(ToHandle(object));
    if (dc == nullptr || found == nullptr)
        return nullptr;
    const Handle handle = ToHandle(object);
    // Stays 0, and so returns NULL, when the context refuses the selection.
    Handle previous = 0;
    switch (found->GetKind()) {
    case Kind::Bitmap:
        previous = dc->SelectBitmap(handle, std::static_pointer_cast<CGdiBitmap>(found));
        break;
    case Kind::Pen:
        previous = dc->SelectPen(handle, std::static_pointer_cast<CGdiPen>(found));
        break;
    case Kind::Brush:
        previous = dc->SelectBrush(handle, std::static_pointer_cast<CGdiBrush>(found));
        break;
    case Kind::Font:
        previous = dc->SelectFont(handle, std::static_pointer_cast<CGdiFont>(found));
        break;
    }
    return FromHandle<HGDIOBJ>(previous);
}

BOOL DeleteObject(HGDIOBJ object)
{
    return Table().RemoveObject(ToHandle(object)) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index)
{
    return FromHandle<HGDIOBJ>(Table().Stock(index));
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing written and the
// result is 0, the same as for an unknown handle or for pens and brushes, which have no
// description here.
int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    std::shared_ptr<CGdiDrawingObject> found = Table().FindObject(ToHandle(object));
    if (found == nullptr)
        return 0;
    if (found->GetKind() == Kind::Bitmap) {
        if (buffer == nullptr)
            return static_cast<int>(sizeof(BITMAP));
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        const auto& bitmap = static_cast<const CGdiBitmap&>(*found);
        BITMAP header;
        header.bmWidth = bitmap.Pixels().Width();
        header.bmHeight = bitmap.Pixels().Height();
        // Rounds the bits of a row up to whole 16-bit units. A 1-bit row of 17 pixels gives (17 +
        // 15) / 16 * 2 = 4 bytes; a 24-bit row of 5 pixels gives (120 + 15) / 16 * 2 = 16. This
        // follows the nominal depth, not the 32-bit values that the pixels are held in.
        header.bmWidthBytes = (header.bmWidth * bitmap.BitsPerPixel() + 15) / 16 * 2;
        header.bmPlanes = 1;
        header.bmBitsPixel = static_cast<WORD>(bitmap.BitsPerPixel());
        std::memcpy(buffer, &header, sizeof header);
        return static_cast<int>(sizeof header);
    }
    if (found->GetKind() == Kind::Font) {
        if (buffer == nullptr)
            return static_cast<int>(sizeof(LOGFONTW));
        if (size < static_cast<int>(sizeof(LOGFONTW)))
            return 0;
        std::memcpy(buffer, &static_cast<const CGdiFont&>(*found).LogFont(), sizeof(LOGFONTW));
        return static_cast<int>(sizeof(LOGFONTW));
    }
    return 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    CDeviceContext* dc = Context(hdc);
    // The exchange stores the new colour and yields the old one in one step, so the caller can
    // restore it afterwards.
    return dc == nullptr ? CLR_INVALID : std::exchange(dc->GetState().textColor, color);
}

COLORREF GetTextColor(HDC hdc)
{
    CDeviceContext* dc = Context(hdc);
    return dc == nullptr ? CLR_INVALID : dc->GetState().textColor;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    CDeviceContext* dc = Context(hdc);
    return dc == nullptr ? CLR_INVALID : std::exchange(dc->GetState().bkColor, color);
}

COLORREF GetBkColor(HDC hdc)
{
    CDeviceContext* dc = Context(hdc);
    return dc == nullptr ? CLR_INVALID : dc->GetState().bkColor;
}

int SetBkMode(HDC hdc, int mode)
{
    CDeviceContext* dc = Context(hdc);
    // Failure returns 0, which is neither of the two modes, so it can't be mistaken for a previous
    // mode.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->GetState().bkMode, mode);
}

int GetBkMode(HDC hdc)
{
    CDeviceContext* dc = Context(hdc);
    return dc == nullptr ? 0 : dc->GetState().bkMode;
}

int GetClipBox(HDC hdc, RECT* rect)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr)
        return ERROR;
    *rect = dc->ClipBox();
    return rect->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return ERROR;
    dc->IntersectClip(RECT{left, top, right, bottom});
    // The answer describes the clip after narrowing: a rectangle that misses the current clip
    // gives NULLREGION, and later drawing has no area left.
    return dc->ClipBox().IsEmpty() ? NULLREGION : SIMPLEREGION;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL)
        return nullptr;
    // The mask keeps the three colour bytes and drops the top one: 0x02123456 is stored as
    // 0x00123456.
    return FromHandle<HPEN>(Table().AddObject(std::make_shared<CGdiPen>(style, width, color & 0x00FFFFFF)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return FromHandle<HBRUSH>(Table().AddObject(std::make_shared<CGdiBrush>(color & 0x00FFFFFF)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (font == nullptr)
        return nullptr;
    // The face is found before a handle exists, so a font that can't be realized yields NULL and
    // not a handle that fails later. The object keeps both parts: GetObjectW returns the LOGFONTW,
    // GetTextMetricsW reads the face.
    std::shared_ptr<CFontFace> face = CFontLibrary::Instance().Realize(*font);
    if (face == nullptr)
        return nullptr;
    return FromHandle<HFONT>(Table().AddObject(std::make_shared<CGdiFont>(*font, std::move(face))));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    // As in CreateCompatibleDC, the context is only checked, never read. The side limit is shared
    // with the BMP reader, so bitmaps from either source obey the same maximum.
    if ((hdc != nullptr && Context(hdc) == nullptr) || width <= 0 || height <= 0 || width > CBmpReader::kMaxSide ||
        height > CBmpReader::kMaxSide)
        return nullptr;
    return FromHandle<HBITMAP>(Table().AddObject(std::make_shared<CGdiBitmap>(width, height, 32)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || width > CBmpReader::kMaxSide || height > CBmpReader::kMaxSide || planes != 1 ||
        (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    auto bitmap = std::make_shared<CGdiBitmap>(width, height, static_cast<int>(bitsPerPixel));
    if (bits != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(bits);
        // Computed in size_t so that wide rows don't overflow. Ten pixels at 1 bit give (10 + 15)
        // / 16 * 2 = 2 bytes per row. The caller's buffer must hold height times this many bytes,
        // since its length can't be checked here.
        const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = bytes + static_cast<size_t>(y) * stride;
            uint32_t* out = bitmap->Pixels().Row(y);
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1) {
                    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1
                    // shifted right by 5.
                    out[x] = ((row[x / 8] >> (7 - x % 8)) & 1) != 0 ? 0xFFFFFF : 0x000000;
                } else {
                    const uint8_t* p = row + static_cast<size_t>(x) * 4;
                    // Bytes are joined lowest first and the fourth is ignored: 10 20 30 FF in hex
                    // becomes 0x00302010.
                    out[x] = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
                }
            }
        }
    }
    return FromHandle<HBITMAP>(Table().AddObject(std::move(bitmap)));
}

HBITMAP CreateBitmapFromBmp(std::span<const uint8_t> bytes)
{
    BmpImage image;
    if (CBmpReader::Read(bytes, &image) != BmpStatus::Ok)
        return nullptr;
    return AddBitmap(std::move(image));
}

HBITMAP LoadBitmapResource(UINT id)
{
    return CreateBitmapFromBmp(FindResourceBytes(ResourceType::Bitmap, static_cast<int>(id)));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    // The old position is taken out before `previous` is looked at, because that pointer is
    // optional and the move must happen either way.
    POINT old = std::exchange(dc->GetState().position, POINT{x, y});
    if (previous != nullptr)
        *previous = old;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    dc->LineTo(POINT{x, y});
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    CDeviceContext* dc = Context(hdc);
    return dc == nullptr ? CLR_INVALID : dc->SetPixel(POINT{x, y}, color);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    CDeviceContext* dc = Context(hdc);
    return dc == nullptr ? CLR_INVALID : dc->GetPixel(POINT{x, y});
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    CDeviceContext* dc = Context(hdc);
    // The brush comes from the argument, not from the context's selection, and the shared pointer
    // holds it for the length of the fill.
    std::shared_ptr<CGdiBrush> found = BrushOf(brush);
    if (dc == nullptr || rect == nullptr || found == nullptr)
        return 0;
    dc->FillRect(*rect, *found);
    return 1;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    POINT old = std::exchange(dc->GetState().brushOrigin, POINT{x, y});
    if (previous != nullptr)
        *previous = old;
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    dc->Rectangle(RECT{left, top, right, bottom});
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    return CFrameControl::Draw(*dc, *rect, type, state) ? TRUE : FALSE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    CDeviceContext* to = Context(dest);
    // A null source is allowed because operations such as PATCOPY or BLACKNESS read none; a source
    // handle that is given but not found makes the call fail.
    if (to == nullptr || (src != nullptr && Context(src) == nullptr))
        return FALSE;
    return to->BitBlt(POINT{x, y}, SIZE{width, height}, Context(src), POINT{srcX, srcY}, rop) ? TRUE : FALSE;
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent)
{
    CDeviceContext* to = Context(dest);
    CDeviceContext* from = Context(src);
    // The source surface is dereferenced below, so a context without one has to be refused first.
    if (to == nullptr || from == nullptr || from->Target() == nullptr)
        return FALSE;
    // The source goes on as a bare surface, without its context, so its logical rectangle must be
    // turned into surface pixels here. The destination rectangle stays logical.
    const RECT srcRect = from->ToSurface(RECT{srcX, srcY, srcX + srcWidth, srcY + srcHeight});
    to->TransparentImage(RECT{x, y, x + width, y + height}, *from->Target(), from->IsMonochrome(), srcRect,
                         transparent);
    return TRUE;
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HBITMAP src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent)
{
    CDeviceContext* to = Context(dest);
    std::shared_ptr<CGdiBitmap> bitmap = Table().Find<CGdiBitmap>(ToHandle(src), Kind::Bitmap);
    if (to == nullptr || bitmap == nullptr)
        return FALSE;
    // No context stands behind the source, so its rectangle is already in the bitmap's own pixels
    // and needs no conversion.
    to->TransparentImage(RECT{x, y, x + width, y + height}, bitmap->Pixels(), bitmap->IsMonochrome(),
                         RECT{srcX, srcY, srcX + srcWidth, srcY + srcHeight}, transparent);
    return TRUE;
}

int DrawTextW(HDC hdc, const WCHAR* text, int count, RECT* rect, UINT format)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr || text == nullptr)
        return 0;
    return dc->DrawText(TextOf(text, count), rect, format);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count, const INT* dx)
{
    CDeviceContext* dc = Context(hdc);
    // A null text with count 0 is valid: such a call can still fill the rectangle through
    // ETO_OPAQUE.
    if (dc == nullptr || (text == nullptr && count != 0))
        return FALSE;
    // A caller's -1 arrives as the largest UINT; the cast turns it back into -1, so TextOf reads
    // to the terminating zero.
    dc->TextOut(POINT{x, y}, options, rect, TextOf(text, static_cast<int>(count)), dx);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size)
{
    CDeviceContext* dc = Context(hdc);
    // A negative count is refused here, unlike in DrawTextW, so the caller must pass the real
    // length. Measuring also needs a selected font.
    if (dc == nullptr || size == nullptr || (text == nullptr && count != 0) || count < 0 || !dc->HasFont())
        return FALSE;
    *size = dc->TextExtent(TextOf(text, count));
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    CDeviceContext* dc = Context(hdc);
    if (dc == nullptr || metrics == nullptr || !dc->HasFont())
        return FALSE;
    const FontMetrics& m = dc->Font().Face().Metrics();
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internalLeading;
    metrics->tmExternalLeading = 0;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    // Weight 0 is FW_DONTCARE, which callers can't use as a measure, so it is reported as 400.
    metrics->tmWeight = dc->Font().LogFont().lfWeight == 0 ? FW_NORMAL : dc->Font().LogFont().lfWeight;
    return TRUE;
}

COLORREF GetSysColor(int index)
{
    return CSysColorTable::Instance().Get(index);
}

HBRUSH GetSysColorBrush(int index)
{
    return FromHandle<HBRUSH>(Table().SysColorBrush(index));
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors)
{
    if (count < 0 || (count > 0 && (indexes == nullptr || colors == nullptr)))
        return FALSE;
    // A refused entry doesn't stop the loop. If the second of three fails, the first and third are
    // still changed, and FALSE says only that at least one was refused.
    BOOL all = TRUE;
    for (int i = 0; i < count; ++i) {
        if (!CSysColorTable::Instance().Set(indexes[i], colors[i]))
            all = FALSE;
    }
    return all;
}

void ResetSysColors()
{
    CSysColorTable::Instance().Reset();
}
