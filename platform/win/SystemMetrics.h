#pragma once
// System metrics and the work area, from the screen's size. There are no system bars on this screen,
// so the work area is the whole screen.

#include "platform/win/WinDefs.h"

int GetSystemMetrics(int index);
// SPI_GETWORKAREA fills a RECT; other actions are refused.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);
