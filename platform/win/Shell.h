#pragma once
// The shell's start-up call for its extra controls. This window system registers every control it has
// at start-up already, so there is nothing left to do; the call succeeds.

#include "platform/win/WinDefs.h"

BOOL SHInitExtraControls();
