#include "app/CApp.h"

#include "app/CMainDlg.h"
#include "app/CRunSequence.h"
#include "platform/base/InitOrder.h"
#include "platform/sys/CodePage.h"
#include "platform/win/Shell.h"

#include <cstdio>
#include <string>

CApp theApp QUENDAL_INIT_ORDER(QUENDAL_INIT_APP);

namespace {

// The exit status of a run that found its files held by another program, as for any file it cannot use.
constexpr int kExitFileInUse = 2;

} // namespace

BOOL CApp::InitInstance()
{
    SHInitExtraControls();
    if (std::string refusal; !CRunSequence::LockDataAndSettings(&refusal)) {
        std::fprintf(stderr, "quendal: %s\n", refusal.c_str());
        AfxMessageBox(FileNameToWide(refusal), MB_OK | MB_ICONERROR);
        m_exitStatus = kExitFileInUse;
        return TRUE;
    }
    CRunSequence::LoadSettingsAndTexts();
    {
        // The main window lives in this block for the whole run; leaving the block destroys it after the
        // settings are saved.
        CMainDlg mainWindow;
        m_pMainWnd = &mainWindow;
        mainWindow.DoModal();
        CRunSequence::SaveSettings();
    }
    return TRUE;
}
