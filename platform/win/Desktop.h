#pragma once
// Hooking the window system up to a screen and to the program that runs on it.

#include "platform/win/IScreen.h"
#include "platform/win/WinDefs.h"

#include <functional>

// The screen the windows appear on and whose input they receive; null: none (a memory buffer of the
// configured screen size stands in, and the loop waits on the platform clock alone). The caller keeps
// the screen alive while it is attached. Everything is composed anew on the next present.
void AttachScreen(IScreen* screen);
IScreen* AttachedScreen();

// The program's main window, which receives WM_CLOSE when the user closes the program (the screen's
// close request, a signal, the end of an input script). Without one, closing ends the message loop.
void SetMainWindowLookup(std::function<HWND()> lookup);

// Composes and shows what changed now, without waiting for the loop to go idle.
void PresentScreen();
