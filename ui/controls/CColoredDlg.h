#pragma once

#include "platform/framework/CBrush.h"
#include "platform/framework/CDialog.h"

// The base of every dialog of the program: one background colour and one text colour for the dialog
// and for every child control that asks it for its colours (static texts, check boxes, push buttons,
// edit fields, combo and list boxes, and the drop-down list of a combo box).
class CColoredDlg : public CDialog {
public:
    CColoredDlg(UINT templateId, CWnd* parent);

    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }

    // Both take effect at the next repaint of the dialog and its controls.
    void SetBackgroundColor(COLORREF cr);
    void SetTextColor(COLORREF cr);

    const CMessageMap* GetMessageMap() const override;

protected:
    // The same colours, opaque background and brush for every control kind and for the dialog itself.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    CBrush m_brBackground;
    COLORREF m_crBackground;
    COLORREF m_crText = RGB(0, 0, 0);
};
