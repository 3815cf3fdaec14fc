/*
 * Answers metric queries from the desktop's current size and from fixed pixel values. Screen sizes
 * are read afresh on each call, so they follow a screen that turns.
 */
#include "platform/win/SystemMetrics.h"

#include "platform/win/CWindowSystem.h"
#include "platform/win/Styles.h"

int GetSystemMetrics(int index)
{
    SIZE screen = CWindowSystem::Instance().Desktop().Size();
    switch (index) {
    case SM_CXSCREEN:
    // With no system bars, the full-screen size equals the screen size.
    case SM_CXFULLSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
        return screen.cy;
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 13;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 26;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 8;
    // An unknown index gives 0 and no other sign of failure.
    default:
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT)
{
    // A null target is refused before the rectangle is written.
    if (action != SPI_GETWORKAREA || !pvParam)
        return FALSE;
    *static_cast<RECT*>(pvParam) = CWindowSystem::Instance().Desktop().Bounds();
    return TRUE;
}
