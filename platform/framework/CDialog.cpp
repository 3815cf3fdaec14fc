/*
 * Runs a template-based dialog modally or creates it modeless, and ties its window to this object
 * through a hook set just before creation. The message map leads WM_INITDIALOG, IDOK and IDCANCEL
 * to the virtual OnInitDialog, OnOK and OnCancel. UpdateData loads the controls at initialisation
 * and saves them on OK, while cancelling saves nothing.
 */
#include "platform/framework/CDialog.h"

#include "platform/framework/MessageMapEntries.h"
#include "platform/sys/Trace.h"
#include "platform/win/Dialog.h"

namespace {
const CRuntimeClass kDialogClass("CDialog", CWnd::ThisClass());
} // namespace

const CRuntimeClass* CDialog::ThisClass()
{
    return &kDialogClass;
}

const CMessageMap* CDialog::GetMessageMap() const
{
    // Built once, on the first call, and chained to CWnd's map, where messages without an entry
    // here are looked up.
    static const CMessageMap map(CWnd::GetMessageMap(), {
                                                            msg::Message(WM_INITDIALOG, &CDialog::HandleInitDialog),
                                                            msg::Command(IDOK, &CDialog::HandleOK),
                                                            msg::Command(IDCANCEL, &CDialog::HandleCancel),
                                                        });
    return &map;
}

INT_PTR CDialog::DoModal()
{
    CDialogTemplate dialog;
    std::string error;
    // A template that cannot be loaded returns before the hook is set, so no hook is left waiting
    // for an unrelated window.
    if (!LoadDialogTemplate(static_cast<int>(m_nIDTemplate), &dialog, &error)) {
        PlatformTrace("CDialog::DoModal: %s", error.c_str());
        return -1;
    }
    HookNextWindow();
    // The dialog's own window is the first one made, so the hook is taken before its controls exist.
    INT_PTR result = DialogBoxIndirectParamW(dialog, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr, 0);
    ClearHook();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    HookNextWindow();
    HWND hwnd =
        CreateDialogParamW(nullptr, static_cast<int>(templateId), parent ? parent->m_hWnd : nullptr, nullptr, 0);
    ClearHook();
    // Success needs both a window and proof that the hook bound that window to this object.
    return hwnd && m_hWnd == hwnd;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // The controls are read before the dialog ends, while their windows still exist.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}
