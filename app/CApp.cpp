#include "app/CApp.h"

#include "app/CMainDlg.h"
#include "app/CRunSequence.h"
#include "platform/base/InitOrder.h"
#include "platform/win/Shell.h"

CApp theApp QUENDAL_INIT_ORDER(QUENDAL_INIT_APP);

BOOL CApp::InitInstance()
{
    SHInitExtraControls();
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
