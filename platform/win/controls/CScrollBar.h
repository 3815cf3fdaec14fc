#pragma once

#include "platform/gfx/Gdi.h"

#include <cstdint>

// A scroll bar that a control draws inside its own client area: an arrow button at each end and a
// track with a thumb whose length shows the visible part. Positions run from 0 to total - page, in
// whatever unit the control scrolls by (rows, pixels). It only draws and measures; the control owns the
// pen handling and the scrolling.
class CScrollBar {
public:
    enum class Orientation { Vertical, Horizontal };
    enum class Part { None, LineBack, LineForward, PageBack, PageForward, Thumb };

    explicit CScrollBar(Orientation orientation) : m_orientation(orientation) {}

    // An empty area hides the bar.
    void SetArea(const RECT& area) { m_area = area; }
    const RECT& Area() const { return m_area; }
    bool IsShown() const { return !m_area.IsEmpty(); }

    void SetRange(int64_t total, int64_t page, int64_t position);
    int64_t MaxPosition() const;

    Part HitTest(POINT at) const;
    // Starts dragging the thumb from a point on it; DragTo gives the position that puts the thumb under
    // the pen, clamped to the range.
    void BeginDrag(POINT at);
    int64_t DragTo(POINT at) const;

    // The part shown pressed (an arrow or the thumb while the pen holds it).
    void SetPressed(Part part) { m_pressed = part; }

    void Paint(HDC hdc) const;

private:
    LONG Along(POINT at) const { return m_orientation == Orientation::Vertical ? at.y : at.x; }
    LONG Start() const { return m_orientation == Orientation::Vertical ? m_area.top : m_area.left; }
    LONG Length() const { return m_orientation == Orientation::Vertical ? m_area.Height() : m_area.Width(); }
    LONG Thickness() const { return m_orientation == Orientation::Vertical ? m_area.Width() : m_area.Height(); }
    LONG ArrowLength() const;
    LONG TrackLength() const { return Length() - 2 * ArrowLength(); }
    LONG ThumbLength() const;
    LONG ThumbOffset() const;
    // A rectangle of the bar between two offsets along it, measured from the bar's start.
    RECT Span(LONG from, LONG to) const;

    Orientation m_orientation;
    RECT m_area;
    int64_t m_total = 0;
    int64_t m_page = 0;
    int64_t m_position = 0;
    LONG m_grabOffset = 0;
    Part m_pressed = Part::None;
};
