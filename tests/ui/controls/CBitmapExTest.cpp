/*
 * Draws a 2 x 2 image through CBitmapEx into a small in-memory canvas and reads the pixels back.
 * The fixture fills the canvas with a ground colour that the image does not contain, so a pixel
 * that still has it was not painted. Each test attaches a new bitmap, draws it plain or with a
 * transparent key, and compares single pixels or the bounds of all that was painted.
 */
#include "ui/controls/CBitmapEx.h"

#include "../../platform/gfx/CMemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A 2 x 2 image: white, red on the top row; blue, white below.
HBITMAP TwoByTwo()
{
    const uint8_t bits[] = {
        0xFF, 0xFF, 0xFF, 0, 0,    0,    0xFF, 0, // rows of 32-bit pixels, blue green red unused
        0xFF, 0,    0,    0, 0xFF, 0xFF, 0xFF, 0,
    };
    return CreateBitmap(2, 2, 1, 32, bits);
}

class CBitmapExTest : public ::testing::Test {
protected:
    static constexpr COLORREF kGround = RGB(10, 200, 90);
    CMemoryCanvas m_canvas{6, 6, kGround};
    CDC m_dc;
    void SetUp() override { m_dc.Attach(m_canvas.Dc()); }
    // The context belongs to m_canvas, so m_dc gives it up before both are destroyed.
    void TearDown() override { m_dc.Detach(); }
};

TEST_F(CBitmapExTest, DrawCopiesTheWholeImageAtThePoint)
{
    CBitmapEx bitmap;
    ASSERT_TRUE(bitmap.Attach(TwoByTwo()));
    bitmap.Draw(&m_dc, 3, 1);
    EXPECT_EQ(m_canvas.At(3, 1), RGB(255, 255, 255));
    EXPECT_EQ(m_canvas.At(4, 1), RGB(255, 0, 0));
    EXPECT_EQ(m_canvas.At(3, 2), RGB(0, 0, 255));
    // Right and bottom are exclusive: 3 + 2 = 5 and 1 + 2 = 3.
    EXPECT_EQ(m_canvas.InkBounds(kGround), (RECT{3, 1, 5, 3}));
}

TEST_F(CBitmapExTest, DrawTransparentLeavesTheGroundWhereTheImageHasTheKey)
{
    CBitmapEx bitmap;
    ASSERT_TRUE(bitmap.Attach(TwoByTwo()));
    bitmap.DrawTransparent(&m_dc, 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(m_canvas.At(0, 0), kGround);
    EXPECT_EQ(m_canvas.At(1, 1), kGround);
    EXPECT_EQ(m_canvas.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(m_canvas.At(0, 1), RGB(0, 0, 255));
}

TEST_F(CBitmapExTest, WithoutABitmapOrAContextNothingIsDrawn)
{
    CBitmapEx empty;
    empty.Draw(&m_dc, 0, 0);
    empty.DrawTransparent(&m_dc, 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(m_canvas.InkBounds(kGround), RECT{});
    CBitmapEx bitmap;
    ASSERT_TRUE(bitmap.Attach(TwoByTwo()));
    bitmap.Draw(nullptr, 0, 0);
    EXPECT_EQ(m_canvas.InkBounds(kGround), RECT{});
    bitmap.Draw(&m_dc, 0, 0);
    EXPECT_EQ(m_canvas.At(1, 0), RGB(255, 0, 0)) << "a call without a context leaves the bitmap attached";
}

} // namespace
