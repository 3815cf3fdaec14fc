/*
 * Passes each call on to the shared CWindowSystem instance; presenting also hands its desktop the
 * window tree from which the screen is composed.
 */
#include "platform/win/Desktop.h"

#include "platform/win/CWindowSystem.h"

void AttachScreen(IScreen* screen)
{
    CWindowSystem::Instance().Desktop().Attach(screen);
}

IScreen* AttachedScreen()
{
    return CWindowSystem::Instance().Desktop().Screen();
}

void SetMainWindowLookup(std::function<HWND()> lookup)
{
    CWindowSystem::Instance().SetMainWindowLookup(std::move(lookup));
}

void PresentScreen()
{
    CWindowSystem& system = CWindowSystem::Instance();
    system.Desktop().Present(system.Tree());
}
