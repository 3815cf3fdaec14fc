/*
 * Registers the platform's own controls as window classes from one table of name, procedure and
 * style, then installs the pop-up menu tracker. Existing classes are compared by procedure, which
 * makes repeated calls harmless.
 */
#include "platform/win/controls/BuiltInControls.h"

#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/controls/CButtonControl.h"
#include "platform/win/controls/CComboBoxControl.h"
#include "platform/win/controls/CEditControl.h"
#include "platform/win/controls/CFileChooser.h"
#include "platform/win/controls/CListBoxControl.h"
#include "platform/win/controls/CListViewControl.h"
#include "platform/win/controls/CMessageBox.h"
#include "platform/win/controls/CPopupMenu.h"
#include "platform/win/controls/CStaticControl.h"
#include "platform/win/controls/CommCtrl.h"
#include "platform/win/controls/Controls.h"

namespace {
struct BuiltInClass {
    WString name;
    WNDPROC procedure;
    UINT style;
};

void Register(const BuiltInClass& entry)
{
    WNDCLASSW cls;
    // CS_GLOBALCLASS is added here for all entries, so the table lists only the styles that
    // differ, such as CS_DBLCLKS.
    cls.style = entry.style | CS_GLOBALCLASS;
    cls.lpfnWndProc = entry.procedure;
    cls.lpszClassName = entry.name.c_str();
    // A placeholder of the same name made before start-up gives way to the real control.
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, entry.name.c_str(), &existing)) {
        // The same procedure means the control is registered already. A different one must be
        // unregistered first, because RegisterClassW refuses a name that exists.
        if (existing.lpfnWndProc == entry.procedure)
            return;
        UnregisterClassW(entry.name.c_str(), nullptr);
    }
    RegisterClassW(&cls);
}
} // namespace

// The tracker is set on every call, even when all classes were already in place.
void RegisterBuiltInControls()
{
    const BuiltInClass classes[] = {
        {WC_STATICW, CControlWindow::ProcedureOf<CStaticControl>, 0},
        {WC_BUTTONW, CButtonControl::Procedure, CS_DBLCLKS},
        {WC_EDITW, CControlWindow::ProcedureOf<CEditControl>, 0},
        {WC_LISTBOXW, CControlWindow::ProcedureOf<CListBoxControl>, CS_DBLCLKS},
        {WC_COMBOBOXW, CControlWindow::ProcedureOf<CComboBoxControl>, 0},
        {WC_LISTVIEWW, CControlWindow::ProcedureOf<CListViewControl>, 0},
        {CPopupMenu::kClassName, CControlWindow::ProcedureOf<CPopupMenu>, 0},
        {CMessageBox::ClassName(), CControlWindow::ProcedureOf<CMessageBox>, 0},
        {CFileChooser::ClassName(), CControlWindow::ProcedureOf<CFileChooser>, 0},
    };
    for (const BuiltInClass& entry : classes)
        Register(entry);
    // Hands the menu code a function to call, so it can run pop-up menus through CPopupMenu.
    SetPopupMenuTracker(CPopupMenu::Track);
}
