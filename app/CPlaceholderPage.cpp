/*
 * Creates an empty page window from a dialog template, or traces the reason and returns FALSE when
 * the template cannot be loaded.
 */
#include "app/CPlaceholderPage.h"

#include "platform/sys/Trace.h"
#include "platform/win/Dialog.h"

BOOL CPlaceholderPage::Create(UINT templateId, CWnd* parent)
{
    CDialogTemplate page;
    std::string error;
    if (!LoadDialogTemplate(static_cast<int>(templateId), &page, &error)) {
        PlatformTrace("CPlaceholderPage::Create: %s", error.c_str());
        return FALSE;
    }
    return CreateIndirect(page.WithoutControls(), parent);
}
