/*
 * Registers a window class by name once; when the name already exists, the cursor and brush passed
 * in are ignored.
 */
#include "ui/controls/ControlWindowClass.h"

#include "platform/framework/CResourceException.h"
#include "platform/framework/CWinApp.h"
#include "platform/win/Window.h"

void EnsureControlClass(const WCHAR* name, HCURSOR cursor, HBRUSH background)
{
    WNDCLASSW cls;
    if (GetClassInfoW(AfxGetInstanceHandle(), name, &cls))
        return;
    // Zeroes the fields not set below, such as the icon and menu name.
    cls = WNDCLASSW{};
    cls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = AfxGetInstanceHandle();
    cls.hCursor = cursor;
    cls.hbrBackground = background;
    cls.lpszClassName = name;
    if (!RegisterClassW(&cls))
        AfxThrowResourceException();
}
