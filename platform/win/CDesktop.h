#pragma once

#include "platform/gfx/CSurface.h"
#include "platform/win/IScreen.h"

class CWindowTree;

// The screen the windows appear on. Each window paints into a surface of its own; the desktop composes
// the shown windows, bottom to top, onto the screen's back buffer wherever something changed, and
// presents that part. Without a screen it composes into a memory buffer of the configured screen size,
// so that painting works the same in a headless scan or a test.
class CDesktop {
public:
    // The screen to use from now on; null returns to the memory buffer. The caller keeps it alive.
    void Attach(IScreen* screen);
    IScreen* Screen() const { return m_screen; }

    SIZE Size() const;
    RECT Bounds() const;
    CSurface& BackBuffer();

    // The screen changed size: the whole screen is recomposed at the next Present.
    void Resized();

    // A part of the screen (screen pixels) whose windows changed.
    void MarkDirty(const RECT& screenRect);
    bool HasDirty() const { return !m_dirty.IsEmpty(); }

    // Composes the changed part from the windows' surfaces and shows it.
    void Present(const CWindowTree& tree);

    // The colour of the screen where no window is.
    static constexpr uint32_t kBackgroundPixel = 0x000000;

private:
    void Compose(const CWindowTree& tree, const RECT& area);

    IScreen* m_screen = nullptr;
    CSurface m_memoryBuffer;
    RECT m_dirty;
};
