/*
 * Maps the two work areas onto each other and swaps any other size, so 640x480 becomes 480x640.
 */
#include "platform/display/ScreenTurn.h"

#include "platform/sys/PlatformOptions.h"

SIZE TurnedScreenSize(SIZE size)
{
    if (size == kPortraitWorkArea)
        return kLandscapeWorkArea;
    if (size == kLandscapeWorkArea)
        return kPortraitWorkArea;
    return SIZE{size.cy, size.cx};
}
