/*
 * Gathers changed screen areas into one rectangle and, on Present, rebuilds that part of the back
 * buffer from the windows' own surfaces. The buffer belongs to the attached screen, or is a memory
 * buffer allocated on first use. Both paths share Compose; only the attached screen is then asked
 * to show the area.
 */
#include "platform/win/CDesktop.h"

#include "platform/sys/PlatformOptions.h"
#include "platform/win/CWindowTree.h"
#include "platform/win/Styles.h"

#include <algorithm>
#include <cstring>

void CDesktop::Attach(IScreen* screen)
{
    m_screen = screen;
    Resized();
}

SIZE CDesktop::Size() const
{
    if (m_screen)
        return m_screen->Size();
    // Once allocated, the memory buffer decides the size, so later changes to the options do not
    // alter it.
    if (m_memoryBuffer.Width() > 0)
        return SIZE{m_memoryBuffer.Width(), m_memoryBuffer.Height()};
    const PlatformOptions& options = GetPlatformOptions();
    return SIZE{options.screenWidth, options.screenHeight};
}

RECT CDesktop::Bounds() const
{
    SIZE size = Size();
    return RECT{0, 0, size.cx, size.cy};
}

CSurface& CDesktop::BackBuffer()
{
    if (m_screen)
        return m_screen->BackBuffer();
    if (m_memoryBuffer.Width() == 0) {
        SIZE size = Size();
        m_memoryBuffer.Resize(size.cx, size.cy, kBackgroundPixel);
    }
    return m_memoryBuffer;
}

void CDesktop::Resized()
{
    m_dirty = Bounds();
}

void CDesktop::MarkDirty(const RECT& screenRect)
{
    // One rectangle holds all changes, so small changes in two opposite corners cause the whole
    // screen to be recomposed.
    m_dirty = UnionRects(m_dirty, IntersectRects(screenRect, Bounds()));
}

void CDesktop::Present(const CWindowTree& tree)
{
    RECT area = IntersectRects(m_dirty, Bounds());
    // Cleared before composing, so an area marked dirty meanwhile is kept for the next Present.
    m_dirty = RECT{};
    if (area.IsEmpty())
        return;
    Compose(tree, area);
    if (m_screen)
        m_screen->Present(area);
}

void CDesktop::Compose(const CWindowTree& tree, const RECT& area)
{
    CSurface& target = BackBuffer();
    RECT bounds = IntersectRects(area, target.Bounds());
    for (int y = bounds.top; y < bounds.bottom; ++y)
        std::fill(target.Row(y) + bounds.left, target.Row(y) + bounds.right, kBackgroundPixel);
    tree.ForEachInPaintOrder([&](WindowRecord& record) {
        if (!(record.style & WS_VISIBLE))
            return true;
        RECT visible = IntersectRects(tree.VisibleWindowArea(record, target.Bounds()), bounds);
        if (visible.IsEmpty())
            return true;
        RECT window = tree.ScreenRect(record);
        const CSurface& source = record.surface;
        for (int y = visible.top; y < visible.bottom; ++y) {
            int sy = y - window.top;
            // The surface may be shorter than the window's area; rows it lacks keep what was
            // composed beneath.
            if (sy < 0 || sy >= source.Height())
                continue;
            // With window.left at -10 and visible.left at 0, copying starts at source column 10.
            int left = std::max<int>(visible.left, window.left);
            int right = std::min<int>(visible.right, window.left + source.Width());
            if (right > left)
                std::memcpy(target.Row(y) + left, source.Row(sy) + (left - window.left),
                            static_cast<size_t>(right - left) * sizeof(uint32_t));
        }
        return true;
    });
}
