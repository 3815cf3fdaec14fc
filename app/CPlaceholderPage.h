#pragma once
// A tab page of the main window whose own class is not built yet: an empty child dialog of the page's
// size and font, made from the page's template without its controls. The page's controls may need
// window classes that only their own classes register, so none of them is made here.

#include "ui/controls/CColoredDlg.h"

class CPlaceholderPage : public CColoredDlg {
public:
    CPlaceholderPage(UINT templateId, CWnd* parent) : CColoredDlg(templateId, parent) {}

    BOOL Create(UINT templateId, CWnd* parent) override;
};
