/*
 * Draws and runs the button control in its push, check, radio and owner-drawn forms, with the type
 * bits of the window style choosing the behaviour. Messages are offered to the pen handlers first,
 * then to the switch in OnMessage, then to the default. A pen press takes focus and capture, and a
 * release over the button ends in Click, which updates the check state before telling the parent.
 * Pushed, focused and check state are kept in members and changes to them invalidate the window,
 * so Paint draws from them later.
 */
#include "platform/win/controls/CButtonControl.h"

#include "platform/base/VirtualKeys.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Painting.h"
#include "platform/win/controls/CGroupBox.h"
#include "platform/win/controls/Controls.h"

namespace {
// The square of a check box or radio button, and the room between it and the caption.
constexpr LONG kBoxSize = 13;
constexpr LONG kBoxGap = 4;

std::unique_ptr<CControlWindow> MakeButton(HWND hwnd, const CREATESTRUCTW& create)
{
    // The type at creation decides which object serves the window; changing the style with
    // BM_SETSTYLE later does not replace it.
    if ((static_cast<DWORD>(create.style) & BS_TYPEMASK) == BS_GROUPBOX)
        return std::make_unique<CGroupBox>(hwnd);
    return std::make_unique<CButtonControl>(hwnd);
}
} // namespace

LRESULT CButtonControl::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(MakeButton, hwnd, message, wParam, lParam);
}

// Radio buttons count as check types, so they share the check state and the box drawing.
bool CButtonControl::IsCheckType() const
{
    DWORD type = Type();
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           IsRadioType();
}

bool CButtonControl::IsRadioType() const
{
    return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON;
}

bool CButtonControl::ReportsDoubleTaps() const
{
    return Type() == BS_OWNERDRAW || IsRadioType() || (Style() & BS_NOTIFY);
}

LRESULT CButtonControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (DispatchPen(message, lParam))
        return 0;
    switch (message) {
    case WM_KEYDOWN:
        // Keys click on the way down, with no pushed phase in between.
        if (wParam == VK_SPACE || wParam == VK_RETURN)
            Click();
        return 0;
    case WM_GETDLGCODE:
        return DialogCode();
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    case BM_GETCHECK:
        return IsCheckType() ? static_cast<LRESULT>(m_check) : 0;
    case BM_SETCHECK:
        return SetCheck(wParam);
    case BM_GETSTATE:
        return GetState();
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case BM_SETSTYLE:
        // Only the type bits are replaced; alignment and the other style bits stay. Going through
        // SetWindowLongPtrW also sends the style change messages.
        SetWindowLongPtrW(Handle(), GWL_STYLE,
                          static_cast<LONG_PTR>((Style() & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam)
            InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case BM_SETIMAGE: {
        // The old bitmap is handed back instead of being deleted here. An image type other than
        // IMAGE_BITMAP changes nothing and still returns the current one.
        HBITMAP previous = m_image;
        if (wParam == IMAGE_BITMAP) {
            m_image = reinterpret_cast<HBITMAP>(lParam);
            InvalidateRect(Handle(), nullptr, TRUE);
        }
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_image) : 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void CButtonControl::OnPenDown(POINT)
{
    if (!IsEnabled())
        return;
    SetFocus(Handle());
    SetCapture(Handle());
    SetPushed(true);
}

// Without double-tap reporting the second tap acts as an ordinary press, so two quick taps give
// two clicks. A reported one takes no capture here, so OnPenUp ignores the release unless capture
// was already held.
void CButtonControl::OnPenDoubleTap(POINT at)
{
    if (!ReportsDoubleTaps()) {
        OnPenDown(at);
        return;
    }
    if (IsEnabled())
        NotifyCommand(BN_DOUBLECLICKED);
}

void CButtonControl::OnPenMove(POINT at)
{
    // While captured, the pushed look follows the pen: it goes when the pen slides off and returns
    // when it slides back.
    if (GetCapture() == Handle())
        SetPushed(ClientRect().Contains(at));
}

void CButtonControl::OnPenUp(POINT at)
{
    if (GetCapture() != Handle())
        return;
    bool over = ClientRect().Contains(at);
    // Capture is given up before Click, so the parent's handler runs with the pen free for other
    // windows.
    ReleaseCapture();
    if (over)
        Click();
}

void CButtonControl::OnCaptureLost()
{
    SetPushed(false);
}

// Only the automatic types change their own state; for the plain ones the parent must send
// BM_SETCHECK. The notification comes last, so the parent reads the new state.
void CButtonControl::Click()
{
    switch (Type()) {
    case BS_AUTOCHECKBOX:
        SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked 0, checked 1, indeterminate 2 and back: (2 + 1) % 3 is 0.
        SetCheck((m_check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheck(BST_CHECKED);
        break;
    default:
        break;
    }
    NotifyCommand(BN_CLICKED);
}

void CButtonControl::SetPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT CButtonControl::SetCheck(WPARAM state)
{
    if (!IsCheckType())
        return 0;
    // Two-state types accept only BST_CHECKED as set, so 2 sent to a plain check box becomes 0.
    // Three-state types keep 2, but a larger value such as 7 falls back to unchecked below.
    WPARAM allowed = (Type() == BS_3STATE || Type() == BS_AUTO3STATE) ? state : (state == BST_CHECKED);
    if (allowed > BST_INDETERMINATE)
        allowed = BST_UNCHECKED;
    if (allowed != m_check) {
        m_check = allowed;
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    return 0;
}

// Combines the check value in the low bits with flags: checked, pushed and focused give 1 | 4 | 8
// = 13.
LRESULT CButtonControl::GetState() const
{
    WPARAM state = IsCheckType() ? m_check : 0;
    if (m_pushed)
        state |= BST_PUSHED;
    if (m_focused)
        state |= BST_FOCUS;
    return static_cast<LRESULT>(state);
}

// Check boxes, including three-state ones, fall through to plain DLGC_BUTTON.
LRESULT CButtonControl::DialogCode() const
{
    if (IsRadioType())
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (Type() == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (Type() == BS_PUSHBUTTON || Type() == BS_OWNERDRAW)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

void CButtonControl::Paint(HDC hdc, const RECT& client)
{
    // Owner drawing is tested first. A check type with BS_PUSHLIKE is drawn as a push button that
    // stays sunken while checked.
    if (Type() == BS_OWNERDRAW)
        DrawOwnerDrawn(hdc, client);
    else if (IsCheckType() && !(Style() & BS_PUSHLIKE))
        DrawCheckButton(hdc, client);
    else
        DrawPushButton(hdc, client);
}

void CButtonControl::DrawOwnerDrawn(HDC hdc, const RECT& client)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(Id());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (m_pushed ? ODS_SELECTED : 0) | (m_focused ? ODS_FOCUS : 0) | (IsEnabled() ? 0 : ODS_DISABLED);
    item.hwndItem = Handle();
    item.hDC = hdc;
    item.rcItem = client;
    // The structure is local, which works because the message is handled before SendMessageW
    // returns. Without a parent nothing is drawn.
    if (HWND parent = Parent())
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void CButtonControl::DrawPushButton(HDC hdc, const RECT& client)
{
    ParentColors(hdc, WM_CTLCOLORBTN);
    bool sunken = m_pushed || (IsCheckType() && m_check == BST_CHECKED);
    RECT frame = client;
    UINT state = DFCS_BUTTONPUSH | (sunken ? DFCS_PUSHED : 0) | ((Style() & BS_FLAT) ? DFCS_FLAT : 0);
    DrawFrameControl(hdc, &frame, DFC_BUTTON, state);
    RECT content = client;
    // The content sits two pixels inside the edge and moves by one when sunken: a 60 by 20 button
    // gives (2,2,58,18), then (3,3,59,19).
    content.Inflate(-2, -2);
    if (sunken)
        content.Offset(1, 1);
    if ((Style() & BS_BITMAP) && m_image)
        DrawImage(hdc, content);
    else
        DrawCaption(hdc, content, DT_CENTER);
    if (m_focused)
        DrawFocus(hdc, client);
}

void CButtonControl::DrawCheckButton(HDC hdc, const RECT& client)
{
    HBRUSH background = ParentColors(hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    bool boxRight = (Style() & BS_LEFTTEXT) != 0;
    LONG boxLeft = boxRight ? client.right - kBoxSize : client.left;
    // Centres the box vertically: in a height of 20, (20 - 13) / 2 puts its top at 3. With the box
    // on the left, the caption starts 13 + 4 = 17 pixels in.
    LONG boxTop = client.top + (client.Height() - kBoxSize) / 2;
    RECT box{boxLeft, boxTop, boxLeft + kBoxSize, boxTop + kBoxSize};
    // The indeterminate state is drawn as checked and pushed together, which sets it apart from a
    // normal check mark.
    UINT state = DFCS_BUTTONCHECK | (m_check != BST_UNCHECKED ? DFCS_CHECKED : 0) |
                 (m_pushed || m_check == BST_INDETERMINATE ? DFCS_PUSHED : 0) | (IsEnabled() ? 0 : DFCS_INACTIVE);
    DrawFrameControl(hdc, &box, DFC_BUTTON, state);
    RECT caption = client;
    if (boxRight)
        caption.right -= kBoxSize + kBoxGap;
    else
        caption.left += kBoxSize + kBoxGap;
    DrawCaption(hdc, caption, DT_LEFT);
    if (m_focused)
        DrawFocus(hdc, caption);
}

void CButtonControl::DrawCaption(HDC hdc, RECT area, UINT defaultAlign) const
{
    WString text = GetWindowTextString(Handle());
    if (text.empty())
        return;
    DWORD style = Style();
    UINT format = DT_EXPANDTABS;
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    // BS_CENTER is the left and right bits together, so it doubles as the mask. With neither bit
    // set the caller's default applies: centred for push buttons, left for check boxes.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        format |= DT_LEFT;
        break;
    case BS_RIGHT:
        format |= DT_RIGHT;
        break;
    case BS_CENTER:
        format |= DT_CENTER;
        break;
    default:
        format |= defaultAlign;
        break;
    }
    // Vertical alignment starts as centred for single-line text; the top style removes that, and
    // the bottom style swaps it for DT_BOTTOM. Multi-line text stays at the top.
    if ((style & BS_VCENTER) == BS_TOP)
        format &= ~DT_VCENTER;
    else if ((style & BS_VCENTER) == BS_BOTTOM && !(style & BS_MULTILINE))
        format = (format & ~DT_VCENTER) | DT_BOTTOM;
    SetBkMode(hdc, TRANSPARENT);
    // A check box stands on its parent's background and keeps the text colour the parent chose; a push
    // button's face is the system's, and so is its text colour.
    bool onParentBackground = IsCheckType() && !(style & BS_PUSHLIKE);
    if (!IsEnabled())
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    else if (!onParentBackground)
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

// Centres the bitmap at its own size, without scaling: 16 pixels in a width of 56 start 20 from
// the left. A larger one begins outside the area.
void CButtonControl::DrawImage(HDC hdc, const RECT& area) const
{
    BITMAP header;
    if (!GetObjectW(m_image, sizeof header, &header))
        return;
    int x = area.left + (area.Width() - header.bmWidth) / 2;
    int y = area.top + (area.Height() - header.bmHeight) / 2;
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(source, m_image);
    BitBlt(hdc, x, y, header.bmWidth, header.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap must be deselected before the context goes, since it can be selected into only
    // one context at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

void CButtonControl::DrawFocus(HDC hdc, const RECT& area) const
{
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    // Four one-pixel strips form the outline. Right and bottom are exclusive, so the last row
    // starts at bottom - 1.
    RECT edges[] = {{area.left, area.top, area.right, area.top + 1},
                    {area.left, area.bottom - 1, area.right, area.bottom},
                    {area.left, area.top, area.left + 1, area.bottom},
                    {area.right - 1, area.top, area.right, area.bottom}};
    for (const RECT& edge : edges)
        FillRect(hdc, &edge, brush);
}
