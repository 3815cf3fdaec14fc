#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/WString.h"
#include "platform/gfx/CGdiBitmap.h"
#include "platform/gfx/CGdiBrush.h"
#include "platform/gfx/CGdiFont.h"
#include "platform/gfx/CGdiPen.h"
#include "platform/gfx/CPainter.h"
#include "platform/gfx/CTextLayout.h"

#include <cstdint>
#include <memory>
#include <optional>

// A device context: where drawing goes and the state it is drawn with.
//
// A memory context draws into its selected bitmap. A surface context draws into a surface it does not
// own, with logical (0, 0) at m_origin; the window system makes one per window over its back buffer.
// The clip rectangle is kept in logical pixels and is narrowed to the target's bounds at every call, so
// a surface that changes size under the context stays safe.
class CDeviceContext {
public:
    using Handle = uintptr_t;

    template <class T> struct Selected {
        Handle handle = 0;
        std::shared_ptr<T> object;
    };

    struct Defaults {
        Selected<CGdiBitmap> bitmap;
        Selected<CGdiPen> pen;
        Selected<CGdiBrush> brush;
        Selected<CGdiFont> font;
    };

    static std::unique_ptr<CDeviceContext> MakeMemory(const Defaults& defaults);
    static std::unique_ptr<CDeviceContext> MakeOverSurface(const Defaults& defaults, CSurface& surface, POINT origin,
                                                           const RECT& clip);
    ~CDeviceContext();
    CDeviceContext(const CDeviceContext&) = delete;
    CDeviceContext& operator=(const CDeviceContext&) = delete;

    bool IsMemory() const { return m_surface == nullptr; }
    void SetArea(POINT origin, const RECT& clip);

    // Selection returns the previous handle of that kind; 0 when the object cannot be selected here.
    Handle SelectBitmap(Handle handle, std::shared_ptr<CGdiBitmap> bitmap);
    Handle SelectPen(Handle handle, std::shared_ptr<CGdiPen> pen);
    Handle SelectBrush(Handle handle, std::shared_ptr<CGdiBrush> brush);
    Handle SelectFont(Handle handle, std::shared_ptr<CGdiFont> font);
    const CGdiBrush& Brush() const { return *m_brush.object; }
    // Fonts fail to realise only when no face at all is installed; text calls then draw nothing.
    bool HasFont() const { return m_font.object != nullptr; }
    const CGdiFont& Font() const { return *m_font.object; }

    // Colours, background mode and current position, set and read one by one by the drawing calls.
    struct State {
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = 2; // OPAQUE
        POINT position{};
        POINT brushOrigin{}; // kept for the callers; every brush is solid, so it moves no pixel
    };
    State& GetState() { return m_state; }
    const State& GetState() const { return m_state; }

    RECT ToSurface(RECT logical) const;
    RECT ClipBox() const;
    void IntersectClip(const RECT& rect);

    // The surface drawn on, or null (a context without a target draws nothing).
    CSurface* Target() const;
    bool IsMonochrome() const;
    // A colour as this context's target stores it: 0x00RRGGBB, black or white on a monochrome target.
    uint32_t DeviceColor(COLORREF color) const;

    void LineTo(POINT to);
    // A one-pixel line in a colour of its own, leaving the pen and the current position alone.
    void Line(POINT from, POINT to, COLORREF color);
    COLORREF SetPixel(POINT at, COLORREF color);
    COLORREF GetPixel(POINT at) const;
    void FillRect(const RECT& rect, const CGdiBrush& brush);
    void FillRect(const RECT& rect, COLORREF color);
    void Rectangle(RECT rect);
    bool BitBlt(POINT dest, SIZE size, const CDeviceContext* src, POINT srcAt, uint32_t rop);
    void TransparentImage(const RECT& dest, const CSurface& src, bool srcMonochrome, const RECT& srcRect,
                          COLORREF transparent);

    void TextOut(POINT at, UINT options, const RECT* rect, WStringView text, const INT* dx);
    int DrawText(WStringView text, RECT* rect, UINT format);
    SIZE TextExtent(WStringView text) const;

private:
    CDeviceContext(const Defaults& defaults, CSurface* surface, POINT origin, const RECT& clip);
    std::optional<CPainter> Painter(const RECT* extraClip = nullptr) const;
    POINT ToSurface(POINT logical) const { return POINT{logical.x + m_origin.x, logical.y + m_origin.y}; }
    void DrawRun(CPainter& painter, const CTextLayout::Line& line, POINT at, int quarterTurns, bool expandTabs,
                 const INT* dx);
    // The source pixel as the destination receives it: monochrome sources take this context's text and
    // background colours, colour sources copied to a monochrome target become white where they match
    // the source's background colour.
    uint32_t ConvertFrom(uint32_t pixel, bool srcMonochrome, COLORREF srcBkColor) const;

    CSurface* m_surface;
    POINT m_origin{};
    RECT m_clip;
    Selected<CGdiBitmap> m_bitmap;
    Selected<CGdiPen> m_pen;
    Selected<CGdiBrush> m_brush;
    Selected<CGdiFont> m_font;
    State m_state;
};
