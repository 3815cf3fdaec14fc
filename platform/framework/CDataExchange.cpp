/*
 * Carries out single steps of a dialog's control exchange: binding a control object to its window,
 * and copying text in the run's direction.
 */
#include "platform/framework/CDataExchange.h"

#include "platform/framework/CWnd.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd || !dx || !dx->m_pDlgWnd)
        return;
    control.SubclassWindow(::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id));
}

void DDX_Text(CDataExchange* dx, int id, WString& text)
{
    if (!dx || !dx->m_pDlgWnd)
        return;
    HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    // A missing control leaves the string as it was, even when saving.
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        text = GetWindowTextString(control);
    else
        SetWindowTextW(control, text.c_str());
}
