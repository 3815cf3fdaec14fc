#pragma once
// The application object: its InitInstance is the whole run of the window program. The settings and
// the texts load, the main window runs modally until Exit or a close, the settings are saved, and the
// main window is destroyed, which autosaves the log and deletes the pages. The application ends when
// InitInstance returns.

#include "platform/framework/CWinApp.h"

class CApp : public CWinApp {
public:
    CApp() : CWinApp(u"Quendal") {}
    BOOL InitInstance() override;
};

extern CApp theApp;
