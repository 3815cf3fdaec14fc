/*
 * Paints a frame with a caption set into its top edge and answers the messages that keep the
 * control out of the way of input. Paint measures the caption before drawing anything but the
 * background, because DrawFrame needs the gap's two ends; the caption is then drawn into the gap.
 */
#include "platform/win/controls/CGroupBox.h"

#include "platform/win/Painting.h"
#include "platform/win/controls/Controls.h"

#include <algorithm>

namespace {
// Where the caption starts, right of the frame's left edge, and the room kept around it.
constexpr LONG kCaptionIndent = 6;
constexpr LONG kCaptionPadding = 2;
} // namespace

LRESULT CGroupBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return Default(message, wParam, lParam);
    }
}

void CGroupBox::Paint(HDC hdc, const RECT& client)
{
    HBRUSH background = ParentColors(hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    TEXTMETRICW metrics;
    GetTextMetricsW(hdc, &metrics);
    WString text = GetWindowTextString(Handle());
    RECT caption{client.left + kCaptionIndent + kCaptionPadding, client.top, client.right - kCaptionIndent,
                 client.top + metrics.tmHeight};
    // Only measures: caption.right becomes the end of the text, and the next line cuts a long
    // caption short of the corner.
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &caption, DT_SINGLELINE | DT_CALCRECT);
    caption.right = std::min(caption.right, client.right - kCaptionIndent);
    // The top edge runs through the middle of the caption: a text height of 16 puts it 8 down.
    RECT frame{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom};
    bool hasCaption = !text.empty();
    // A caption 40 wide in a client starting at 0 spans 8 to 48, which leaves a gap from 6 to 50.
    // Without a caption both ends are the left edge, and the pieces right of the gap make the
    // whole top line.
    DrawFrame(hdc, frame, hasCaption ? caption.left - kCaptionPadding : frame.left,
              hasCaption ? caption.right + kCaptionPadding : frame.left);
    if (hasCaption) {
        SetBkMode(hdc, TRANSPARENT);
        if (!IsEnabled())
            SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &caption, DT_SINGLELINE | DT_LEFT);
    }
}

// An etched frame: a shadow line with a highlight line inside and below it, interrupted on the top
// edge between gapLeft and gapRight where the caption goes.
void CGroupBox::DrawFrame(HDC hdc, RECT frame, LONG gapLeft, LONG gapRight) const
{
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    auto fill = [hdc](LONG l, LONG t, LONG r, LONG b, HBRUSH brush) {
        RECT part{l, t, r, b};
        FillRect(hdc, &part, brush);
    };
    const RECT& f = frame;
    fill(f.left, f.top, gapLeft, f.top + 1, shadow);
    fill(gapRight, f.top, f.right - 1, f.top + 1, shadow);
    fill(f.left + 1, f.top + 1, gapLeft, f.top + 2, light);
    fill(gapRight, f.top + 1, f.right - 2, f.top + 2, light);
    fill(f.left, f.top, f.left + 1, f.bottom - 1, shadow);
    fill(f.left + 1, f.top + 1, f.left + 2, f.bottom - 2, light);
    // At the bottom and right the highlight takes the outermost pixel and the shadow the one
    // inside it, the reverse of the top and left.
    fill(f.left, f.bottom - 2, f.right - 1, f.bottom - 1, shadow);
    fill(f.left, f.bottom - 1, f.right, f.bottom, light);
    fill(f.right - 2, f.top, f.right - 1, f.bottom - 1, shadow);
    fill(f.right - 1, f.top, f.right, f.bottom, light);
}
