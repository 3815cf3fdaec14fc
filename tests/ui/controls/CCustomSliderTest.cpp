/*
 * Drives CCustomSlider with mouse messages and pen events and checks its position, the place of
 * its thumb, the scroll messages to the parent and the painted pixels. Make builds a new slider
 * with a range, a direction and images of known size, so each expected value follows from the
 * room, which is the slider's length less the thumb's. Press, Move and Release send messages in
 * the slider's own coordinates, while Pen takes those of the frame. The later tests cover the ends
 * of that arithmetic: very wide, empty or reversed ranges, and thumbs that leave no room.
 */
#include "ui/controls/CCustomSlider.h"

#include "ControlsFixture.h"

#include "platform/win/controls/CommCtrl.h"
#include "res/dialogs/ControlIds.h"

#include <memory>
#include <vector>

namespace {

constexpr COLORREF kBack = RGB(132, 191, 255);
constexpr COLORREF kTrack = RGB(90, 90, 90);
constexpr COLORREF kThumb = RGB(220, 0, 0);
constexpr COLORREF kDragged = RGB(0, 0, 220);

// An image of one colour with a black (transparent) left column.
HBITMAP Image(int width, int height, COLORREF color)
{
    std::vector<uint8_t> bits(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Starting at x 1 leaves column 0 at the vector's zeros, which is the black that the
        // slider treats as transparent.
        for (int x = 1; x < width; ++x) {
            uint8_t* p = &bits[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    }
    return CreateBitmap(width, height, 1, 32, bits.data());
}

class CCustomSliderTest : public ControlsFixture {
protected:
    // A slider as the Options page sets it up: 80 x 30 at (20, 40), the light caption colour behind
    // an 80 x 30 track and a 20 x 30 thumb.
    CCustomSlider& Make(uint32_t min, uint32_t max, bool inverted, DWORD style = 0, SIZE size = SIZE{80, 30})
    {
        // This has to come before Child, which creates a window of that class. It also destroys
        // the slider of an earlier Make, so references to that one end here.
        m_slider = std::make_unique<CCustomSlider>(); // registers the window class
        HWND hwnd = Child(u"CustomSliderClass", u"", style, RECT{20, 40, 20 + size.cx, 40 + size.cy}, IDC_SPEED_SLIDER);
        EXPECT_TRUE(m_slider->SubclassWindow(hwnd));
        m_slider->SetRange(min, max);
        m_slider->SetInverted(inverted);
        m_slider->SetBackgroundColor(kBack);
        m_slider->SetBitmaps(Image(size.cx, size.cy, kTrack), Image(20, 30, kThumb), Image(20, 30, kDragged));
        UpdateWindow(*m_slider);
        return *m_slider;
    }

    void Press(int x, int y = 15) { m_slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Move(int x, int y = 15) { m_slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y = 15) { m_slider->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

    std::unique_ptr<CCustomSlider> m_slider;
};

TEST_F(CCustomSliderTest, TheProgramsSlidersPlaceTheThumbAndReadTaps)
{
    struct Case {
        const char* name;
        uint32_t min;
        uint32_t max;
        bool inverted;
        std::vector<std::pair<uint32_t, int>> thumbs; // position, thumb's left edge
        std::vector<std::pair<int, uint32_t>> taps;   // x, position
    };
    // The room is 80 - 20 = 60 pixels, and a tap counts from the thumb's middle, 10 pixels in. For
    // the scan speed, x 24 gives 14 * 4 / 60 = 0, so 5 - 0 = 5, and x 25 gives 15 * 4 / 60 = 1, so
    // 4. Taps at 5 and 75 fall outside the room and are held to its ends.
    const Case cases[] = {
        {"scan speed", 1, 5, true, {{1, 60}, {5, 0}, {3, 30}}, {{24, 5}, {25, 4}, {5, 5}, {75, 1}}},
        {"font size", 10, 20, false, {{10, 0}, {20, 60}}, {{15, 10}, {16, 11}, {71, 20}}},
    };
    for (const Case& c : cases) {
        CCustomSlider& slider = Make(c.min, c.max, c.inverted);
        for (auto [pos, left] : c.thumbs) {
            slider.SetPos(pos);
            EXPECT_EQ(slider.ThumbOrigin(), (POINT{left, 0})) << c.name << " at " << pos;
            EXPECT_EQ(PixelOf(slider, left + 1, 15), kThumb) << c.name << " at " << pos;
            // The thumb's first column is transparent. At the left end it lies over the track's
            // own transparent column, so the background shows; elsewhere the track does.
            EXPECT_EQ(PixelOf(slider, left, 15), left == 0 ? kBack : kTrack) << c.name << ": black shows the colour";
        }
        for (auto [x, pos] : c.taps) {
            Press(x);
            Release(x);
            EXPECT_EQ(slider.GetPos(), pos) << c.name << " tapped at " << x;
        }
    }
}

TEST_F(CCustomSliderTest, EveryPenEventIsReportedAndADragOutOfTheSliderEndsIt)
{
    CCustomSlider& slider = Make(10, 20, false);
    Press(16);
    Move(40);
    Move(200);
    Move(50);
    Release(50);
    struct Scroll {
        UINT code;
        UINT pos;
    };
    // x 16 gives 10 + 6 * 10 / 60 = 11 and x 40 gives 10 + 30 * 10 / 60 = 15. The move to 200 ends
    // the drag at the last position, the move to 50 then reports nothing, and the release still
    // sends 15.
    const Scroll expected[] = {
        {SB_THUMBPOSITION, 11}, {SB_THUMBTRACK, 15}, {SB_THUMBPOSITION, 15}, {SB_THUMBPOSITION, 15}};
    ASSERT_EQ(m_frame.scrolls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_frame.scrolls[i].message, WM_HSCROLL) << i;
        EXPECT_EQ(m_frame.scrolls[i].code, expected[i].code) << i;
        EXPECT_EQ(m_frame.scrolls[i].pos, expected[i].pos) << i;
        EXPECT_EQ(m_frame.scrolls[i].from, slider.m_hWnd) << i;
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CCustomSliderTest, TheDraggedThumbShowsWhileThePenIsDown)
{
    CCustomSlider& slider = Make(10, 20, false);
    EXPECT_EQ(PixelOf(slider, 0, 15), kBack) << "the first paint stands on the background colour";
    // The slider begins at (20, 40) in the frame, so the pen lands at (45, 15) within it.
    Pen(ScreenEventType::PenDown, 20 + 45, 40 + 15);
    Pump();
    EXPECT_EQ(GetCapture(), slider.m_hWnd);
    // Taken while the pen is down; the release at the same point does not move the thumb, so it
    // serves for both checks.
    POINT at = slider.ThumbOrigin();
    EXPECT_EQ(PixelOf(slider, at.x + 5, 15), kDragged);
    Pen(ScreenEventType::PenUp, 20 + 45, 40 + 15);
    Pump();
    EXPECT_EQ(PixelOf(slider, at.x + 5, 15), kThumb);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CCustomSliderTest, SetPosKeepsToTheRange)
{
    CCustomSlider& slider = Make(1, 5, true);
    slider.SetPos(9);
    EXPECT_EQ(slider.GetPos(), 5u);
    slider.SetPos(0);
    EXPECT_EQ(slider.GetPos(), 1u);
}

TEST_F(CCustomSliderTest, AThumbOutsideItsRangeOrLongerThanTheSliderIsDrawnOnTheSlider)
{
    struct Case {
        const char* name;
        uint32_t pos; // set under the range 0 to 0xFFFFFFFF
        uint32_t min; // then the range changes, leaving the position as it is
        uint32_t max;
        bool inverted;
        SIZE size;
        POINT thumb;
    };
    // A position outside the range is drawn at the nearer end, which inversion swaps. Halfway
    // along the widest range, the product 0x80000000 * 60 does not fit in 32 bits. For the long
    // thumb, 12 - 20 = -8 puts its right edge on the slider's.
    const Case cases[] = {
        {"below a raised minimum", 50, 60, 100, false, SIZE{80, 30}, POINT{0, 0}},
        {"below a raised minimum, inverted", 50, 60, 100, true, SIZE{80, 30}, POINT{60, 0}},
        {"above a lowered maximum", 90, 10, 20, false, SIZE{80, 30}, POINT{60, 0}},
        {"halfway along the widest range", 0x80000000u, 0, 0xFFFFFFFFu, false, SIZE{80, 30}, POINT{30, 0}},
        {"a thumb longer than the slider", 3, 1, 5, true, SIZE{12, 30}, POINT{-8, 0}},
    };
    for (const Case& c : cases) {
        // The widest range comes first so that SetPos accepts any position; the later SetRange can
        // then leave it outside.
        CCustomSlider& slider = Make(0, 0xFFFFFFFFu, c.inverted, 0, c.size);
        slider.SetPos(c.pos);
        slider.SetRange(c.min, c.max);
        UpdateWindow(slider);
        EXPECT_EQ(slider.GetPos(), c.pos) << c.name << ": the range does not limit the position again";
        EXPECT_EQ(slider.ThumbOrigin(), c.thumb) << c.name;
    }
}

TEST_F(CCustomSliderTest, ATapReadsThePositionOverTheWholeRangeAndUpToItsEnds)
{
    struct Case {
        const char* name;
        uint32_t max;
        bool inverted;
        int thumbWidth;
        int x;
        uint32_t pos;
    };
    // In the first row, x 40 is 30 pixels into a room of 60, and half of 0xFFFFFFFF truncates to
    // 0x7FFFFFFF. A thumb of 21 leaves a room of 59 with its middle at 10, so x 70 gives 60, which
    // is held to 59 and reads the end.
    const Case cases[] = {
        {"halfway along the widest range", 0xFFFFFFFFu, false, 20, 40, 0x7FFFFFFFu},
        // An odd thumb leaves one pixel more than its room before the far end: it still reads the end.
        {"the last pixel before the far end", 100, false, 21, 70, 100},
        {"the last pixel before the far end, inverted", 100, true, 21, 70, 0},
    };
    for (const Case& c : cases) {
        CCustomSlider& slider = Make(0, c.max, c.inverted);
        slider.SetBitmaps(nullptr, Image(c.thumbWidth, 30, kThumb), nullptr);
        Press(c.x);
        Release(c.x);
        EXPECT_EQ(slider.GetPos(), c.pos) << c.name;
    }
}

TEST_F(CCustomSliderTest, APenUpWithoutAPenDownIsStillReported)
{
    Make(1, 5, true);
    Release(40);
    ASSERT_EQ(m_frame.scrolls.size(), 1u);
    EXPECT_EQ(m_frame.scrolls[0].code, SB_THUMBPOSITION);
}

TEST_F(CCustomSliderTest, AVerticalSliderHasItsLowestPositionAtTheBottom)
{
    CCustomSlider& slider = Make(0, 10, false, TBS_VERT, SIZE{30, 80});
    Press(15, 75);
    Release(15, 75);
    EXPECT_EQ(slider.GetPos(), 0u);
    ASSERT_FALSE(m_frame.scrolls.empty());
    EXPECT_EQ(m_frame.scrolls.back().message, WM_VSCROLL);
    slider.SetPos(10);
    // The thumb is centred across the slider, (30 - 20) / 2 = 5, and has 80 - 30 = 50 pixels to
    // travel, so position 0 lies at y 50.
    EXPECT_EQ(slider.ThumbOrigin(), (POINT{5, 0}));
    slider.SetPos(0);
    EXPECT_EQ(slider.ThumbOrigin(), (POINT{5, 50}));
}

TEST_F(CCustomSliderTest, ARangeWithoutRoomKeepsTheThumbAtTheStartAndEveryTapAtTheMinimum)
{
    struct Case {
        uint32_t min;
        uint32_t max;
    };
    // The first range has no width and the second is reversed, where max - min in unsigned
    // arithmetic would wrap to a huge number. Both must give the minimum, which for the second is
    // the larger bound, 7.
    for (Case c : {Case{5, 5}, Case{7, 3}}) {
        CCustomSlider& slider = Make(c.min, c.max, false);
        EXPECT_EQ(slider.ThumbOrigin(), (POINT{0, 0})) << c.min << ".." << c.max;
        for (int x : {0, 40, 79}) {
            Press(x);
            Release(x);
            EXPECT_EQ(slider.GetPos(), c.min) << c.min << ".." << c.max << " at " << x;
        }
    }
    // A thumb as long as the slider leaves it no room either: the middle tap gives the minimum.
    CCustomSlider& full = Make(1, 5, false, 0, SIZE{20, 30});
    Press(10);
    Release(10);
    EXPECT_EQ(full.GetPos(), 1u);
}

} // namespace
