/*
 * Attaches CCustomButton to ordinary template buttons, drives them with messages or pen events,
 * and checks captions, check state, commands to the parent and painted pixels. The fixture's
 * Attach creates the child window, subclasses it and gives it known colours and a font, and the
 * tests then add texts, images or style flags. Solid one-colour images and a measured caption
 * width let the expected positions be worked out in pixels. The button objects stay in m_buttons
 * until the fixture goes or a test clears it.
 */
#include "ui/controls/CCustomButton.h"

#include "ControlsFixture.h"

#include "../../platform/gfx/CMemoryCanvas.h"

#include "platform/framework/CFont.h"
#include "res/dialogs/ControlIds.h"

#include <memory>
#include <vector>

namespace {

constexpr COLORREF kFace = RGB(240, 230, 140);
constexpr COLORREF kRed = RGB(220, 0, 0);

// A solid square of one colour, to see where a button puts its image.
HBITMAP Solid(int size, COLORREF color)
{
    // Four bytes a pixel in the order blue, green, red, unused; the vector starts at zero, so the
    // fourth byte stays 0.
    std::vector<uint8_t> bits(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < bits.size(); i += 4) {
        bits[i] = GetBValue(color);
        bits[i + 1] = GetGValue(color);
        bits[i + 2] = GetRValue(color);
    }
    return CreateBitmap(size, size, 1, 32, bits.data());
}

bool IsDeleted(HBITMAP bitmap)
{
    BITMAP header;
    // GetObjectW returns 0 for a handle that no longer names an object.
    return GetObjectW(bitmap, sizeof header, &header) == 0;
}

class CCustomButtonTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    }

    // A template button at (10, 10) taken over by a CCustomButton, in the page's colour.
    CCustomButton& Attach(const WCHAR* text, DWORD style, int width, int height, int id = 1000)
    {
        HWND hwnd = Child(u"BUTTON", text, style, RECT{10, 10, 10 + width, 10 + height}, id);
        // The vector holds pointers, so a reference returned earlier stays valid when a later
        // Attach makes the vector grow.
        m_buttons.push_back(std::make_unique<CCustomButton>());
        CCustomButton& button = *m_buttons.back();
        EXPECT_TRUE(button.SubclassWindow(hwnd));
        button.SetBackgroundColor(kFace);
        // The same face colour for up and down lets a test compare with kFace in either state.
        button.SetDownBackgroundColor(kFace);
        button.SetTextFont(m_font);
        return button;
    }

    // The width of a caption in the font the buttons draw with.
    int CaptionWidth(const WCHAR* text)
    {
        CMemoryCanvas canvas(200, 40);
        HGDIOBJ old = SelectObject(canvas.Dc(), m_font);
        RECT rect{0, 0, 200, 40};
        // DT_CALCRECT makes DrawTextW shrink the rectangle to the text instead of drawing it.
        DrawTextW(canvas.Dc(), text, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_EXPANDTABS | DT_CALCRECT);
        // The font is taken out again before the canvas and its context go.
        SelectObject(canvas.Dc(), old);
        return rect.Width();
    }

    // The bounds of the caption's ink (anything darker than the face) inside the button.
    RECT CaptionInk(HWND hwnd, int fromX)
    {
        RECT client;
        GetClientRect(hwnd, &client);
        // The rectangle starts inside out, so the first dark pixel sets all four sides: in a 60 x
        // 22 button a pixel at (20, 8) turns {60, 22, 0, 0} into {20, 8, 21, 9}. Only red is
        // tested; kFace with 240 and kRed with 220 are both above the limit of 120 and do not
        // count as caption.
        RECT ink{client.right, client.bottom, 0, 0};
        for (int y = 0; y < client.bottom; ++y)
            for (int x = fromX; x < client.right; ++x)
                if (GetRValue(PixelOf(hwnd, x, y)) < 120)
                    ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                               std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        EXPECT_FALSE(ink.IsEmpty()) << "no caption drawn";
        return ink;
    }

    CFont m_font;
    std::vector<std::unique_ptr<CCustomButton>> m_buttons;
};

TEST_F(CCustomButtonTest, TheGradientFaceRunsLineByLineFromTheTopColourAndTurnsOverWhenDown)
{
    CCustomButton& button = Attach(u"", BS_PUSHBUTTON | BS_FLAT, 60, 22);
    button.SetStyleFlags(CCustomButton::kGradientFace);
    struct Line {
        int y;
        COLORREF up;
        COLORREF down;
    };
    // Channel 255 * (y - 2) / 22, truncated, counted from black when up and from white when down.
    const Line lines[] = {
        {2, RGB(0, 0, 0), RGB(255, 255, 255)},
        {3, RGB(11, 11, 11), RGB(243, 243, 243)},
        {19, RGB(197, 197, 197), RGB(57, 57, 57)},
    };
    for (const Line& line : lines)
        EXPECT_EQ(PixelOf(button, 30, line.y), line.up) << line.y;
    EXPECT_EQ(PixelOf(button, 1, 11), kFace) << "the face's edge is not graded";
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Down values are truncated after the subtraction: at y 3, 255 - 11.59 = 243.41 gives 243, not
    // 255 - 11 = 244.
    for (const Line& line : lines)
        EXPECT_EQ(PixelOf(button, 30, line.y), line.down) << line.y;
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(CCustomButtonTest, TheFrameIsLightTopLeftWhenUpAndDarkTopLeftWhenDown)
{
    CCustomButton& button = Attach(u"", BS_PUSHBUTTON, 60, 22);
    button.SetStyleFlags(CCustomButton::kGradientFace);
    button.SetGradientColors(RGB(100, 100, 100), RGB(200, 200, 200));
    // The average of 100 and 200 is 150; 150 * 1.1 = 165 and 150 * 0.8 = 120.
    const COLORREF light = RGB(165, 165, 165); // the average 150, 10 % lighter
    const COLORREF dark = RGB(120, 120, 120);  // 20 % darker
    EXPECT_EQ(PixelOf(button, 0, 10), light);
    EXPECT_EQ(PixelOf(button, 30, 21), dark);
    EXPECT_EQ(PixelOf(button, 2, 2), light);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(PixelOf(button, 0, 10), dark);
    EXPECT_EQ(PixelOf(button, 30, 21), light);
    EXPECT_EQ(PixelOf(button, 2, 1), dark);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(CCustomButtonTest, ImageAndCaptionShareTheRoomInThreeGaps)
{
    // A width of 40 + the caption's leaves 24 pixels of room around a 16-pixel image: gaps of 8, the
    // image at x 8 and the caption at x 32.
    const int tw = CaptionWidth(u"Go");
    CCustomButton& shown = Attach(u"Go", BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, 40 + tw, 22);
    shown.SetBitmaps(Solid(16, kRed), nullptr);
    EXPECT_EQ(PixelOf(shown, 7, 11), kFace);
    // This pixel and the next are opposite corners of the image: its top is (22 - 16) / 2 = 3, and
    // 15 further on each axis is (23, 18).
    EXPECT_EQ(PixelOf(shown, 8, 3), kRed);
    EXPECT_EQ(PixelOf(shown, 23, 18), kRed);
    RECT ink = CaptionInk(shown, 24);
    EXPECT_GE(ink.left, 32);
    EXPECT_LE(ink.right, 32 + tw);

    // Without BS_BITMAP the image keeps its room but is not drawn.
    CCustomButton& hidden = Attach(u"Go", BS_PUSHBUTTON | BS_FLAT, 40 + tw, 22, 1001);
    hidden.SetBitmaps(Solid(16, kRed), nullptr);
    EXPECT_EQ(PixelOf(hidden, 8, 3), kFace);
    // The search can start at x 0 because no image is drawn, and the caption still begins where it
    // would beside one.
    EXPECT_GE(CaptionInk(hidden, 0).left, 32);
}

TEST_F(CCustomButtonTest, APressedButtonWithAFrameShiftsItsContentOnePixel)
{
    struct Case {
        const char* name;
        DWORD style;
        int shift;
    };
    const Case cases[] = {{"framed", BS_PUSHBUTTON | BS_BITMAP, 1}, {"flat", BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, 0}};
    int id = 1000;
    for (const Case& c : cases) {
        CCustomButton& button = Attach(u"", c.style, 40, 30, id++);
        button.SetBitmaps(Solid(16, kRed), nullptr);
        // No caption: gaps of (40 - 16) / 2, the image at (12, 7).
        EXPECT_EQ(PixelOf(button, 12, 7), kRed) << c.name;
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // Framed, the image moves to (13, 8), which leaves (12, 8) in the face colour; flat, it
        // stays at (12, 7).
        EXPECT_EQ(PixelOf(button, 12 + c.shift, 7 + c.shift), kRed) << c.name;
        EXPECT_EQ(PixelOf(button, 11 + c.shift, 7 + c.shift), kFace) << c.name;
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
}

TEST_F(CCustomButtonTest, ACheckBoxTurnsAtPenDownAndTellsTheParentOnlyWhenLiftedOverIt)
{
    CCustomButton& box = Attach(u"", BS_AUTOCHECKBOX | BS_LEFT | BS_BITMAP, 90, 16, IDC_HIDE_PEERS);
    box.SetTexts(u"Show peers", u"Hide peers");
    // Pen positions are relative to the frame: the box begins at (10, 10), so (20, 15) is (10, 5)
    // within it.
    Pen(ScreenEventType::PenDown, 20, 15);
    Pump();
    EXPECT_EQ(box.GetWindowText(), u"Hide peers");
    EXPECT_EQ(box.GetCheck(), 1);
    // The pen leaves the box before it is lifted. The state taken at pen-down stays, but the
    // parent gets no command, so the two can differ until the next tap.
    Pen(ScreenEventType::PenMove, 200, 200);
    Pen(ScreenEventType::PenUp, 200, 200);
    Pump();
    EXPECT_EQ(box.GetCheck(), 1);
    EXPECT_TRUE(m_commands.empty());

    Tap(20, 15);
    EXPECT_EQ(box.GetWindowText(), u"Show peers");
    EXPECT_EQ(box.GetCheck(), 0);
    ASSERT_EQ(m_commands.size(), 1u);
    EXPECT_EQ(m_commands[0].id, IDC_HIDE_PEERS);
    EXPECT_EQ(m_commands[0].code, BN_CLICKED);
}

TEST_F(CCustomButtonTest, TheSecondTapOfADoubleTapLeavesTheStateAlone)
{
    CCustomButton& box = Attach(u"GPS on", BS_AUTOCHECKBOX, 90, 16, IDC_GPS_OFF);
    Tap(20, 15);
    // The second press of a double tap comes as PenDouble in place of PenDown. It must not turn
    // the box again, so the 1 from the first tap remains.
    Pen(ScreenEventType::PenDouble, 20, 15);
    Pen(ScreenEventType::PenUp, 20, 15);
    Pump();
    EXPECT_EQ(box.GetCheck(), 1);
}

TEST_F(CCustomButtonTest, PushShowsItsDownCaptionWhilePressedAndToggleFlipsAtEachPress)
{
    CCustomButton& exit = Attach(u"Exit", BS_PUSHBUTTON, 60, 22, 1000);
    exit.SetTexts(u"Exit", u"Bye");
    Pen(ScreenEventType::PenDown, 20, 15);
    Pump();
    EXPECT_EQ(exit.GetWindowText(), u"Bye");
    // Lifting outside ends the press as well, so the caption must return even without a click.
    Pen(ScreenEventType::PenMove, 200, 200);
    Pen(ScreenEventType::PenUp, 200, 200);
    Pump();
    EXPECT_EQ(exit.GetWindowText(), u"Exit");
    EXPECT_EQ(exit.GetCheck(), 0);

    CCustomButton& suspend = Attach(u"Suspend", BS_PUSHBUTTON, 60, 22, IDC_SUSPEND);
    // BS_PUSHLIKE turns the push button into a toggle: the caption changes at pen-down and the
    // release leaves it. Three presses are an odd number, so the state ends at 1.
    suspend.ModifyStyle(0, BS_PUSHLIKE);
    suspend.SetTexts(u"Suspend", u"Resume");
    const char* expected[] = {"Resume", "Suspend", "Resume"};
    for (const char* text : expected) {
        Pen(ScreenEventType::PenDown, 20, 15);
        Pump();
        EXPECT_EQ(suspend.GetWindowText(), WStrFromAscii(text)) << "at pen-down";
        Pen(ScreenEventType::PenUp, 20, 15);
        Pump();
        EXPECT_EQ(suspend.GetWindowText(), WStrFromAscii(text)) << "after release";
    }
    EXPECT_EQ(suspend.GetCheck(), 1);
}

TEST_F(CCustomButtonTest, SetCheckChecksOnlyACheckBoxAndOnlyWithChecked)
{
    CCustomButton& box = Attach(u"Show secure", BS_AUTOCHECKBOX, 90, 16, IDC_HIDE_SECURED);
    box.SetTexts(u"Show secure", u"Hide secure");
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(box.GetCheck(), 1);
    EXPECT_EQ(box.GetWindowText(), u"Hide secure");
    // BST_INDETERMINATE is not zero, yet it clears the box, because only BST_CHECKED counts as
    // checked.
    box.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(box.GetCheck(), 0);
    EXPECT_EQ(box.GetWindowText(), u"Show secure");

    CCustomButton& push = Attach(u"Exit", BS_PUSHBUTTON, 60, 22, 1000);
    // A plain push button ignores the call and keeps 0.
    push.SetCheck(BST_CHECKED);
    EXPECT_EQ(push.GetCheck(), 0);
}

TEST_F(CCustomButtonTest, ACheckBoxShowsTheImageOfItsStateLeftOfTheCaption)
{
    constexpr COLORREF kBlue = RGB(0, 0, 200);
    CCustomButton& box = Attach(u"", BS_AUTOCHECKBOX | BS_LEFT | BS_BITMAP, 90, 20, IDC_SOUND_OFF);
    box.SetTexts(u"Open Net. sound on", u"Open Net. sound off");
    box.SetBitmaps(Solid(16, kRed), Solid(16, kBlue));
    // With BS_LEFT the image starts at x 0, and it is centred in the height: (20 - 16) / 2 = 2, so
    // its rows are 2 to 17.
    EXPECT_EQ(PixelOf(box, 0, 2), kRed);
    EXPECT_EQ(PixelOf(box, 15, 17), kRed);
    EXPECT_EQ(PixelOf(box, 16, 10), kFace);
    EXPECT_GE(CaptionInk(box, 16).left, 20) << "the caption starts 4 pixels after the image";
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(PixelOf(box, 0, 2), kBlue);
}

TEST_F(CCustomButtonTest, TextsAndImagesServeBothStatesWhenOnlyUpIsGiven)
{
    // Both images have the same colour, so only their handles tell which one has been deleted.
    HBITMAP first = Solid(16, kRed);
    HBITMAP second = Solid(16, kRed);
    {
        CCustomButton& box = Attach(u"", BS_AUTOCHECKBOX | BS_BITMAP, 90, 20, IDC_SOUND_OFF);
        // An empty down text, like the null down image below, makes the up one serve both states.
        box.SetTexts(u"GPS on", u"");
        box.SetBitmaps(first, nullptr);
        box.SetCheck(BST_CHECKED);
        EXPECT_EQ(box.GetWindowText(), u"GPS on");
        EXPECT_EQ(PixelOf(box, 0, 2), kRed);
        // The button owns the images it is given: setting new ones deletes the old, so the caller
        // must not use the first handle afterwards.
        box.SetBitmaps(second, nullptr);
        EXPECT_TRUE(IsDeleted(first)) << "a replaced image is deleted";
        EXPECT_FALSE(IsDeleted(second));
        // This destroys the button, and the reference box must not be used after it.
        m_buttons.clear();
    }
    EXPECT_TRUE(IsDeleted(second)) << "the image of both states goes with the button";
}

} // namespace
