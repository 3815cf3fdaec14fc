#pragma once

#include "platform/framework/CObject.h"

class CWnd;

// The application: one object per program, constructed before main runs. RunApplication calls its
// InitInstance, which performs the whole run (its main window runs modally inside it), then
// ExitInstance; no second message loop follows. The main window is where the user's close request goes
// (WM_CLOSE); the pointer is cleared when that window or its object is destroyed.
class CWinApp : public CObject {
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Runs the application object: the program's main calls it after the platform is set up. Returns
// ExitInstance's result when InitInstance succeeded, 1 when it failed or there is no application.
int RunApplication();
