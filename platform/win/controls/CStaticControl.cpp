/*
 * Answers a text label's messages and paints it. OnMessage settles hit testing, taps and the
 * dialog code itself and hands the rest to Default, while Paint takes its colours from the parent
 * and its layout from TextFormat.
 */
#include "platform/win/controls/CStaticControl.h"

#include "platform/win/Painting.h"
#include "platform/win/controls/Controls.h"

namespace {
// These bits hold one type number rather than separate flags, so they are masked out and compared
// as a whole.
constexpr DWORD kStaticTypeMask = 0x001F;
} // namespace

LRESULT CStaticControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY)
            NotifyCommand(STN_CLICKED);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return Default(message, wParam, lParam);
    }
}

UINT CStaticControl::TextFormat() const
{
    DWORD style = Style();
    UINT format = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    switch (style & kStaticTypeMask) {
    case SS_CENTER:
        return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
        return format | DT_RIGHT | DT_WORDBREAK;
    case SS_LEFTNOWORDWRAP:
        return format | DT_LEFT | DT_SINGLELINE;
    // Types not listed above are also drawn as left-aligned, wrapped text.
    default:
        return format | DT_LEFT | DT_WORDBREAK;
    }
}

void CStaticControl::Paint(HDC hdc, const RECT& client)
{
    HBRUSH background = ParentColors(hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    // Must follow ParentColors, so that grey replaces the text colour chosen there.
    if (!IsEnabled())
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    WString text = GetWindowTextString(Handle());
    RECT area = client;
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat());
}
