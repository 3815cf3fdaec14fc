#pragma once

#include "platform/base/WString.h"

class CWnd;

// One run of a dialog's control exchange: towards the controls (loading) or from them (saving).
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// Ties control to the dialog's control id (once: later runs leave it as it is). A missing control is
// left untied.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Moves text between a string and the control id's window text, in the run's direction.
void DDX_Text(CDataExchange* dx, int id, WString& text);
