#pragma once

#include "platform/framework/CWnd.h"

// A dialog from a template resource: run modally (DoModal, a loop nested in the running one) or made
// as a modeless window, usually a child page (Create). IDOK and IDCANCEL commands end a modal dialog
// through OnOK and OnCancel; WM_CLOSE's default ends it with IDCANCEL.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }

    // The dialog's result (IDOK, IDCANCEL or what EndDialog was given); -1 when it could not be made.
    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    // Runs the control exchange towards the controls; TRUE lets the dialog focus its first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    const CMessageMap* GetMessageMap() const override;

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    template <typename MakeWindow> BOOL CreateWith(CWnd* parent, MakeWindow make);
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    void HandleOK() { OnOK(); }
    void HandleCancel() { OnCancel(); }
};
