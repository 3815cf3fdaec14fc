#pragma once
// What the window system needs of a screen: a back buffer the size of the screen, a way to show a part
// of it, the next input event, and sound. The SDL window and the headless memory screen are peers
// behind this interface (platform/display); the window system never knows which one it runs on.

#include "platform/base/Geometry.h"
#include "platform/base/WString.h"
#include "platform/gfx/CSurface.h"
#include "platform/sys/ISoundOutput.h"

#include <cstdint>
#include <string>

enum class ScreenEventType {
    PenDown,   // x, y: screen pixels
    PenMove,   // x, y
    PenUp,     // x, y
    PenDouble, // a second tap close in time and place to the first: x, y
    Key,       // key: a virtual-key code (VK_*), down
    Text,      // text: characters typed
    Resize,    // the screen's size changed (turned between portrait and landscape): x = width, y = height
    Close,     // the user asked to close the program (window close button, SIGINT, SIGTERM, end of script)
};

struct ScreenEvent {
    ScreenEventType type = ScreenEventType::Close;
    int x = 0;
    int y = 0;
    uint32_t key = 0;
    WString text;
};

class IScreen {
public:
    virtual ~IScreen() = default;

    virtual SIZE Size() const = 0;

    // The back buffer, always Size() large; windows paint into it.
    virtual CSurface& BackBuffer() = 0;

    // Shows the given part of the back buffer.
    virtual void Present(const RECT& area) = 0;

    // Waits at most timeoutMs for the next input event, letting the platform clock run while it waits.
    // False when the time passed without an event.
    virtual bool NextEvent(uint32_t timeoutMs, ScreenEvent* event) = 0;

    // Where sounds go; never null.
    virtual ISoundOutput& Sound() = 0;
};
