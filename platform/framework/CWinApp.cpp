#include "platform/framework/CWinApp.h"

#include "platform/framework/CWnd.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/controls/BuiltInControls.h"

namespace {
CWinApp* g_app = nullptr;
} // namespace

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::Run()
{
    RunMessageLoop();
    return ExitInstance();
}

CWinApp* AfxGetApp()
{
    return g_app;
}

HINSTANCE AfxGetInstanceHandle()
{
    // The program is one module; every call that takes an instance ignores it, so any fixed token does.
    static int module;
    return reinterpret_cast<HINSTANCE>(&module);
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

int RunApplication()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // The dialog templates name the built-in controls by class, so they must exist before any dialog.
    RegisterBuiltInControls();
    SetMainWindowLookup([] {
        CWnd* main = AfxGetMainWnd();
        return main ? main->m_hWnd : nullptr;
    });
    int exitCode = app->InitInstance() ? app->Run() : 0;
    SetMainWindowLookup(nullptr);
    return exitCode;
}
