#include "platform/framework/CWinApp.h"

#include "platform/framework/CWnd.h"
#include "platform/win/Desktop.h"
#include "platform/win/controls/BuiltInControls.h"

namespace {
CWinApp* g_app = nullptr;
} // namespace

CWinApp::CWinApp(const WCHAR* appName) : m_pszAppName(appName ? appName : u"")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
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

int AfxMessageBox(WStringView text, UINT type)
{
    CWnd* main = AfxGetMainWnd();
    WString message(text);
    return MessageBoxW(main ? main->m_hWnd : nullptr, message.c_str(), g_app ? g_app->m_pszAppName : u"", type);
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
    const BOOL ran = app->InitInstance();
    app->m_pMainWnd = nullptr;
    const int exitCode = app->ExitInstance();
    SetMainWindowLookup(nullptr);
    return ran ? exitCode : 1;
}
