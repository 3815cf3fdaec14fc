#pragma once

#include "platform/base/WString.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CObject.h"
#include "platform/framework/CPen.h"

// A device context. A CDC made with CreateCompatibleDC owns its memory context and deletes it; one
// that wraps a handle (Attach, or the temporary that a message handler receives) does not. Selecting
// returns the handle that was selected before, to select back when done.
class CDC : public CObject {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    // A memory context compatible with dc (with the screen when dc is null).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    void Attach(HDC hdc);
    // A context object for a handle the caller holds (the context of a paint or custom-draw record); the
    // object does not own the handle and lives until the handle is deleted. Null for a null handle.
    static CDC* FromHandle(HDC hdc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    HGDIOBJ SelectObject(CGdiObject* object) { return object ? SelectObject(object->m_hObject) : nullptr; }
    HGDIOBJ SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

    void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
    void FillRect(const RECT* rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }
    POINT SetBrushOrg(int x, int y);
    void FillSolidRect(const RECT* rect, COLORREF color);
    BOOL Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
    POINT MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    BOOL DrawFrameControl(RECT* rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }

    int DrawText(WStringView text, RECT* rect, UINT format);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, WStringView text);
    SIZE GetTextExtent(WStringView text) const;
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return GetTextMetricsW(m_hDC, metrics); }

    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
    }
    BOOL TransparentImage(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                          int srcHeight, COLORREF transparent)
    {
        return ::TransparentImage(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth,
                                  srcHeight, transparent);
    }

    HDC m_hDC = nullptr;

protected:
    bool m_owned = false; // a memory context this object made and deletes
};
