#pragma once

#include "platform/win/WinDefs.h"

// Makes sure that the window class of one of the program's drawn controls exists, registering it when
// the platform does not know it yet: double taps, redraw on resize, the platform's default procedure,
// no icon, no menu, no extra bytes. A failed registration throws the framework's resource exception:
// the dialogs that name the class cannot be made without it.
void EnsureControlClass(const WCHAR* name, HCURSOR cursor, HBRUSH background);
