#pragma once

#include "platform/framework/CWnd.h"

// A button control. An owner-drawn button draws itself in DrawItem when its parent offers the
// WM_DRAWITEM back to it.
class CButton : public CWnd {
public:
    static const CRuntimeClass* ThisClass();
    const CRuntimeClass* GetRuntimeClass() const override { return ThisClass(); }

    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }

    virtual void DrawItem(DRAWITEMSTRUCT* item);
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
