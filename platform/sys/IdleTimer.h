#pragma once
// SystemIdleTimerReset: tells the platform that the program is busy, so the screen should not blank.
// The screen backend installs a handler; without one the call does nothing.

using IdleResetHandler = void (*)();

void SetIdleResetHandler(IdleResetHandler handler);
void SystemIdleTimerReset();
