/*
 * Turns a scroll range into pixel geometry along one axis, and a pen point back into a position.
 * SetRange stores clamped values, and the arrow, track and thumb offsets are worked out from them
 * at each call, so hit testing, dragging and painting share one layout. A drag needs BeginDrag
 * before DragTo. DragTo only returns a position: the thumb moves once the owner passes it back
 * through SetRange.
 */
#include "platform/win/controls/CScrollBar.h"

#include <algorithm>

namespace {
// The thumb never gets shorter than this, so that the pen can hold it in a list of a million rows.
constexpr LONG kMinThumbLength = 8;
} // namespace

void CScrollBar::SetRange(int64_t total, int64_t page, int64_t position)
{
    // Each clamp relies on the one before it, so the order matters: total 100, page 30 and
    // position 90 store position 70.
    m_total = std::max<int64_t>(0, total);
    m_page = std::clamp<int64_t>(page, 0, m_total);
    m_position = std::clamp<int64_t>(position, 0, MaxPosition());
}

int64_t CScrollBar::MaxPosition() const
{
    return std::max<int64_t>(0, m_total - m_page);
}

LONG CScrollBar::ArrowLength() const
{
    // Arrows are square until the bar gets too short, then they share it, so the track is never
    // negative: length 20 and thickness 16 give two arrows of 10 and no track.
    return std::min(Thickness(), Length() / 2);
}

LONG CScrollBar::ThumbLength() const
{
    LONG track = TrackLength();
    if (m_total <= 0 || m_page >= m_total)
        return track;
    // The product is taken in 64 bits because track times page can exceed a LONG. A track of 100
    // with page 20 of 1000 gives 2, raised to 8; a track shorter than 8 is filled by the thumb.
    LONG length = static_cast<LONG>(static_cast<int64_t>(track) * m_page / m_total);
    return std::min(track, std::max(length, kMinThumbLength));
}

LONG CScrollBar::ThumbOffset() const
{
    int64_t maxPosition = MaxPosition();
    LONG room = TrackLength() - ThumbLength();
    if (maxPosition <= 0 || room <= 0)
        return ArrowLength();
    // The thumb travels only the room it leaves free, so position 0 touches the back arrow and
    // MaxPosition touches the forward one.
    return ArrowLength() + static_cast<LONG>(room * m_position / maxPosition);
}

RECT CScrollBar::Span(LONG from, LONG to) const
{
    if (m_orientation == Orientation::Vertical)
        return RECT{m_area.left, m_area.top + from, m_area.right, m_area.top + to};
    return RECT{m_area.left + from, m_area.top, m_area.left + to, m_area.bottom};
}

CScrollBar::Part CScrollBar::HitTest(POINT at) const
{
    if (!m_area.Contains(at))
        return Part::None;
    LONG offset = Along(at) - Start();
    LONG arrow = ArrowLength();
    if (offset < arrow)
        return Part::LineBack;
    if (offset >= Length() - arrow)
        return Part::LineForward;
    LONG thumb = ThumbOffset();
    if (offset < thumb)
        return Part::PageBack;
    if (offset >= thumb + ThumbLength())
        return Part::PageForward;
    return Part::Thumb;
}

void CScrollBar::BeginDrag(POINT at)
{
    // Remembers where on the thumb the pen landed, so that the first DragTo does not jump the
    // thumb's start to the pen.
    m_grabOffset = Along(at) - Start() - ThumbOffset();
}

int64_t CScrollBar::DragTo(POINT at) const
{
    LONG room = TrackLength() - ThumbLength();
    if (room <= 0)
        return m_position;
    // With room 92 and MaxPosition 980, a thumb moved 46 pixels gives (46 * 980 + 46) / 92 = 490.
    LONG thumb = std::clamp<LONG>(Along(at) - Start() - m_grabOffset - ArrowLength(), 0, room);
    // Rounded to the nearest position, so that the thumb lands where the pen put it.
    return (static_cast<int64_t>(thumb) * MaxPosition() + room / 2) / room;
}

void CScrollBar::Paint(HDC hdc) const
{
    if (!IsShown())
        return;
    bool vertical = m_orientation == Orientation::Vertical;
    bool scrollable = MaxPosition() > 0;
    UINT inactive = scrollable ? 0 : DFCS_INACTIVE;
    LONG arrow = ArrowLength();
    RECT back = Span(0, arrow);
    RECT forward = Span(Length() - arrow, Length());
    RECT track = Span(arrow, Length() - arrow);
    FillRect(hdc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    DrawFrameControl(hdc, &back, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                         (m_pressed == Part::LineBack ? DFCS_PUSHED : 0));
    DrawFrameControl(hdc, &forward, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                         (m_pressed == Part::LineForward ? DFCS_PUSHED : 0));
    // With nothing to scroll the track stays bare, yet HitTest still answers Thumb there, since
    // ThumbLength then fills the track; DragTo returns the position unchanged.
    if (!scrollable)
        return;
    RECT thumb = Span(ThumbOffset(), ThumbOffset() + ThumbLength());
    DrawFrameControl(hdc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH | (m_pressed == Part::Thumb ? DFCS_PUSHED : 0));
}
