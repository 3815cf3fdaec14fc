#pragma once
// The application object: its InitInstance is the whole run of the window program. The settings and
// the texts load, the main window runs modally until Exit or a close, the settings are saved, and the
// main window is destroyed, which autosaves the log and deletes the pages. The application ends when
// InitInstance returns. A second window on the same data folder or settings file says which program
// holds them in a message box, and ends without touching them.

#include "platform/framework/CWinApp.h"

class CApp : public CWinApp {
public:
    CApp() : CWinApp(u"Quendal") {}
    BOOL InitInstance() override;
    // 0, or 2 when another program held the data folder or the settings file and the run did not start.
    int ExitInstance() override { return m_exitStatus; }

private:
    int m_exitStatus = 0;
};

extern CApp theApp;
