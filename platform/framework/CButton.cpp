/*
 * Routes a WM_DRAWITEM offered back by the parent to the virtual DrawItem and leaves other
 * notifications to CWnd.
 */
#include "platform/framework/CButton.h"

namespace {
const CRuntimeClass kButtonClass("CButton", CWnd::ThisClass());
} // namespace

const CRuntimeClass* CButton::ThisClass()
{
    return &kButtonClass;
}

// Draws nothing by default, yet OnChildNotify still reports the message as handled.
void CButton::DrawItem(DRAWITEMSTRUCT*)
{
}

bool CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
}
