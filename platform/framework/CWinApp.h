#pragma once

#include "platform/base/WString.h"
#include "platform/framework/CObject.h"
#include "platform/win/WinDefs.h"
#include "platform/win/controls/MessageBox.h"

class CWnd;

// The application: one object per program, constructed before main runs. RunApplication calls its
// InitInstance, which performs the whole run (its main window runs modally inside it), then
// ExitInstance; no second message loop follows. The main window is where the user's close request goes
// (WM_CLOSE); the pointer is cleared when that window or its object is destroyed. The application's
// name is the caption of its message boxes.
class CWinApp : public CObject {
public:
    explicit CWinApp(const WCHAR* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

    CWnd* m_pMainWnd = nullptr;
    const WCHAR* m_pszAppName;
};

CWinApp* AfxGetApp();
// The program's module, for the calls that take an instance (window classes, cursors).
HINSTANCE AfxGetInstanceHandle();
CWnd* AfxGetMainWnd();

// The application's message box: the platform's message box over the main window, captioned with the
// application's name (empty without an application). Returns the id of the button pressed, 0 when the
// box cannot be made.
int AfxMessageBox(WStringView text, UINT type = MB_OK);

// Runs the application object: the program's main calls it after the platform is set up. Returns
// ExitInstance's result when InitInstance succeeded, 1 when it failed or there is no application.
int RunApplication();
