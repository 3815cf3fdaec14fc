#include "ui/controls/CColoredDlg.h"

#include "platform/framework/MessageMapEntries.h"
#include "ui/controls/ControlColors.h"

namespace {
const CRuntimeClass kColoredDlgClass("CColoredDlg", CDialog::ThisClass());
} // namespace

const CRuntimeClass* CColoredDlg::ThisClass()
{
    return &kColoredDlgClass;
}

// The colours until the owner sets its own are those of the initial brush: the light caption colour
// and black text.
CColoredDlg::CColoredDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_crBackground(GetLightCaptionColor())
{
    m_brBackground.CreateSolidBrush(m_crBackground);
}

const CMessageMap* CColoredDlg::GetMessageMap() const
{
    static const CMessageMap map(CDialog::GetMessageMap(), {msg::CtlColor(&CColoredDlg::OnCtlColor)});
    return &map;
}

void CColoredDlg::SetBackgroundColor(COLORREF cr)
{
    m_crBackground = cr;
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(cr);
}

void CColoredDlg::SetTextColor(COLORREF cr)
{
    m_crText = cr;
}

HBRUSH CColoredDlg::OnCtlColor(CDC* pDC, CWnd*, UINT)
{
    pDC->SetBkColor(m_crBackground);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(OPAQUE);
    return m_brBackground;
}
