/*
 * Forwards each idle reset to the one handler currently stored, if any.
 */
#include "platform/sys/IdleTimer.h"

namespace {
IdleResetHandler g_handler = nullptr;
}

void SetIdleResetHandler(IdleResetHandler handler)
{
    g_handler = handler;
}

void SystemIdleTimerReset()
{
    if (g_handler)
        g_handler();
}
