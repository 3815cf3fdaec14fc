#pragma once
// The platform's time services over the clock chosen at start-up (the real clock unless told otherwise).

#include "platform/sys/IClock.h"

// Makes clock the one every service reads; the caller keeps it alive while it is in use.
// nullptr returns to the real clock.
void SetPlatformClock(IClock* clock);
IClock& PlatformClock();

uint32_t GetTickCount();
void GetLocalTime(SYSTEMTIME* st);
