/*
 * Manages which device context a CDC holds and whether it must delete it, and wraps drawing calls
 * on that handle. CreateCompatibleDC sets m_owned, Attach clears it, and DeleteDC acts only when
 * it is set. FromHandle keeps one non-owning wrapper per handle in a static table.
 */
#include "platform/framework/CDC.h"

#include <memory>
#include <unordered_map>

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    HDC hdc = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!hdc)
        return FALSE;
    // The old context goes only after the new one exists, so a failure leaves this object
    // unchanged and dc may be this object itself.
    DeleteDC();
    m_hDC = hdc;
    m_owned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // A wrapped handle is not deleted and also stays in place; only Attach or Detach removes it.
    if (!m_hDC || !m_owned)
        return FALSE;
    ::DeleteDC(Detach());
    return TRUE;
}

void CDC::Attach(HDC hdc)
{
    DeleteDC();
    m_hDC = hdc;
    m_owned = false;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return hdc;
}

CDC* CDC::FromHandle(HDC hdc)
{
    static std::unordered_map<HDC, std::unique_ptr<CDC>> temporaries;
    if (!hdc)
        return nullptr;
    // Handles are never reused, so the objects of deleted contexts (GetBkMode fails on them) can go.
    std::erase_if(temporaries, [](const auto& entry) { return GetBkMode(entry.first) == 0; });
    // A handle seen for the first time gets an empty slot here, which is filled below.
    std::unique_ptr<CDC>& dc = temporaries[hdc];
    if (!dc) {
        dc = std::make_unique<CDC>();
        dc->Attach(hdc);
    }
    return dc.get();
}

POINT CDC::SetBrushOrg(int x, int y)
{
    POINT previous;
    SetBrushOrgEx(m_hDC, x, y, &previous);
    return previous;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    // ETO_OPAQUE fills the rectangle with the background colour even for empty text, so no brush
    // is needed; the old colour is then put back.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, u"", 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

POINT CDC::MoveTo(int x, int y)
{
    POINT previous;
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

int CDC::DrawText(WStringView text, RECT* rect, UINT format)
{
    return DrawTextW(m_hDC, text.data(), static_cast<int>(text.size()), rect, format);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, WStringView text)
{
    return ExtTextOutW(m_hDC, x, y, options, rect, text.data(), static_cast<UINT>(text.size()), nullptr);
}

SIZE CDC::GetTextExtent(WStringView text) const
{
    SIZE size;
    GetTextExtentPoint32W(m_hDC, text.data(), static_cast<int>(text.size()), &size);
    return size;
}
