#pragma once
// The platform's time services over the clock chosen at start-up: the virtual clock when the command
// line has --clock, the real clock otherwise, unless a program or test sets another.

#include "platform/sys/IClock.h"

// Makes clock the one every service reads; the caller keeps it alive while it is in use.
// nullptr returns to the real clock.
void SetPlatformClock(IClock* clock);
IClock& PlatformClock();

uint32_t GetTickCount();
void GetLocalTime(SYSTEMTIME* st);
