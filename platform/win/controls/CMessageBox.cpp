/*
 * Shows a modal message box and returns the id of the button that ended it. The window is created
 * hidden and without a size; Build then picks the buttons, wraps the text to find the height and
 * places everything, and the base class runs the message loop until a click, Return or Escape ends
 * it. The button ids serve as child control ids and as results alike, so focus, layout and answer
 * rest on the same list. Build has to run before the loop, which gives the focus to a button Build
 * made.
 */
#include "platform/win/controls/CMessageBox.h"

#include "platform/base/JsonString.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ProgramIdentity.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/controls/Controls.h"
#include "platform/win/controls/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr LONG kMargin = 8;
constexpr LONG kScreenMargin = 8;
constexpr LONG kIconSize = 32;
constexpr LONG kButtonWidth = 64;
constexpr LONG kButtonHeight = 26;
constexpr LONG kButtonGap = 8;
constexpr LONG kMaxWidth = 300;
} // namespace

int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type)
{
    return CMessageBox::Run(owner, text, caption, type);
}

WString CMessageBox::ClassName()
{
    return Utf8ToWide(CurrentProgramIdentity().displayName) + u"MessageBox";
}

int CMessageBox::Run(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type)
{
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, ClassName().c_str(), caption ? caption : u"",
                                WS_POPUP | WS_BORDER, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
    // Without a box object for the handle the result is 0, which none of the buttons has as its
    // id.
    auto* box = dynamic_cast<CMessageBox*>(FromHandle(hwnd));
    if (!box)
        return 0;
    box->Build(text ? text : u"", type);
    // The box can be destroyed together with its owner while the loop runs, so from here on only
    // the local result and the handle are used, not the object.
    int result = box->RunModal(owner);
    DestroyWindow(hwnd);
    return result;
}

std::string CMessageBox::DumpMembers() const
{
    return ",\"message\":" + JsonQuoted(m_text);
}

void CMessageBox::Build(const WCHAR* text, UINT type)
{
    m_text = text;
    m_icon = type & MB_ICONMASK;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        m_buttons = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        m_cancelId = IDCANCEL;
        break;
    case MB_YESNOCANCEL:
        m_buttons = {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
        m_cancelId = IDCANCEL;
        break;
    case MB_YESNO:
        m_buttons = {{IDYES, u"Yes"}, {IDNO, u"No"}};
        m_cancelId = IDNO;
        break;
    default:
        // A type not listed above gets a single OK button, and Escape then returns IDOK as well.
        m_buttons = {{IDOK, u"OK"}};
        m_cancelId = IDOK;
        break;
    }
    // A box with one button ignores the flag, which keeps the index inside m_buttons.
    size_t defaultIndex = (type & MB_DEFBUTTON2) && m_buttons.size() > 1 ? 1 : 0;
    m_defaultId = m_buttons[defaultIndex].id;

    LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
    LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
    LONG width = std::min(kMaxWidth, screenWidth - 2 * kScreenMargin);
    LONG textLeft = kMargin + (m_icon ? kIconSize + kMargin : 0);
    // On a screen 240 wide the box is 224 wide; with an icon the text starts at 48 and has 224 -
    // 48 - 8 = 168 pixels. DT_CALCRECT keeps that width and extends the bottom to fit the wrapped
    // lines.
    RECT measured{0, 0, std::max<LONG>(1, width - textLeft - kMargin), 0};
    HDC hdc = GetDC(Handle());
    HGDIOBJ old = SelectObject(hdc, Font());
    DrawTextW(hdc, m_text.c_str(), static_cast<int>(m_text.size()), &measured,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(hdc, old);
    ReleaseDC(Handle(), hdc);
    LONG top = TitleHeight() + kMargin;
    LONG body = std::max(measured.Height(), m_icon ? kIconSize : 0);
    // Limits the text, not the buttons: a message too long for the screen is cut at the bottom of
    // its area, and the buttons below it stay reachable.
    LONG maxBody = screenHeight - 2 * kScreenMargin - top - 2 * kMargin - kButtonHeight;
    body = std::min(body, std::max<LONG>(0, maxBody));
    m_textArea = RECT{textLeft, top, width - kMargin, top + body};
    LONG height = top + body + kMargin + kButtonHeight + kMargin + 2;
    SetWindowPos(Handle(), HWND_TOP, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, 0);

    // Three buttons take 3 * 72 - 8 = 208 pixels, as no gap follows the last; in a box 224 wide
    // they start at (222 - 208) / 2 = 7.
    LONG row = static_cast<LONG>(m_buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    LONG x = (width - 2 - row) / 2;
    for (const Button& button : m_buttons) {
        DWORD style = WS_TABSTOP | (button.id == m_defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        AddChild(WC_BUTTONW, button.text, style,
                 RECT{x, top + body + kMargin, x + kButtonWidth, top + body + kMargin + kButtonHeight}, button.id);
        x += kButtonWidth + kButtonGap;
    }
}

void CMessageBox::OnCommand(int id, UINT code)
{
    if (code == BN_CLICKED)
        EndModal(id);
}

void CMessageBox::OnDefault()
{
    EndModal(m_defaultId);
}

void CMessageBox::OnCancel()
{
    EndModal(m_cancelId);
}

void CMessageBox::SetInitialFocus()
{
    SetFocus(GetDlgItem(Handle(), m_defaultId));
}

void CMessageBox::PaintContent(HDC hdc, const RECT&)
{
    if (m_icon)
        DrawIcon(hdc, POINT{kMargin, m_textArea.top});
    // The format flags must match those used for measuring in Build, or the lines would break
    // elsewhere and no longer fit the area.
    RECT area = m_textArea;
    DrawTextW(hdc, m_text.c_str(), static_cast<int>(m_text.size()), &area, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
}

// A disc with a mark in it: blue "i" for information, blue "?" for a question, yellow "!" for a
// warning, red "x" for an error.
void CMessageBox::DrawIcon(HDC hdc, POINT at) const
{
    COLORREF disc = RGB(30, 90, 200);
    COLORREF ink = RGB(255, 255, 255);
    const WCHAR* mark = u"i";
    if (m_icon == MB_ICONQUESTION) {
        mark = u"?";
    } else if (m_icon == MB_ICONWARNING) {
        disc = RGB(240, 200, 0);
        ink = RGB(0, 0, 0);
        mark = u"!";
    } else if (m_icon == MB_ICONERROR) {
        disc = RGB(200, 30, 30);
        mark = u"x";
    }
    HBRUSH brush = CreateSolidBrush(disc);
    double radius = kIconSize / 2.0;
    for (LONG y = 0; y < kIconSize; ++y) {
        double dy = y + 0.5 - radius;
        LONG half = static_cast<LONG>(std::sqrt(std::max(0.0, radius * radius - dy * dy)) + 0.5);
        RECT line{at.x + kIconSize / 2 - half, at.y + y, at.x + kIconSize / 2 + half, at.y + y + 1};
        FillRect(hdc, &line, brush);
    }
    DeleteObject(brush);
    LOGFONTW face;
    face.lfHeight = kIconSize * 3 / 4;
    face.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&face);
    HGDIOBJ old = SelectObject(hdc, font);
    SetTextColor(hdc, ink);
    RECT box{at.x, at.y, at.x + kIconSize, at.y + kIconSize};
    DrawTextW(hdc, mark, 1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(hdc, old);
    DeleteObject(font);
    // The message text is drawn next on the same device context and would otherwise take the
    // colour of the mark.
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
}
