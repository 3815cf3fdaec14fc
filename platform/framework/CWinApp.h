#pragma once

#include "platform/framework/CObject.h"
#include "platform/win/WinDefs.h"

class CWnd;

// The application: one object per program, constructed before main runs. RunApplication calls its
// InitInstance; when that returns TRUE, the message loop runs until the quit message, then
// ExitInstance. The main window is where the user's close request goes (WM_CLOSE).
class CWinApp : public CObject {
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }
    // The message loop; returns ExitInstance's result.
    virtual int Run();

    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
// The program's module, for the calls that take an instance (window classes, cursors).
HINSTANCE AfxGetInstanceHandle();
CWnd* AfxGetMainWnd();

// Runs the application object: the program's main calls it after the platform is set up. Returns the
// exit code (0 when InitInstance returned FALSE and did the whole run itself).
int RunApplication();
