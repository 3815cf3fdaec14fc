/*
 * Checks the controls' colour arithmetic against fixed results, channel by channel, and that the
 * caption colour follows a changed system colour.
 */
#include "ui/controls/ControlColors.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlColorsTest, TheLightCaptionColourIsHalfwayToWhiteAndFollowsTheSystem)
{
    struct Case {
        COLORREF caption;
        COLORREF light;
    };
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(127, 127, 127)},
        {RGB(10, 128, 255), RGB(132, 191, 255)},
        {RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        int index = COLOR_ACTIVECAPTION;
        SetSysColors(1, &index, &c.caption);
        EXPECT_EQ(GetLightCaptionColor(), c.light) << std::hex << c.caption;
    }
    // System colours outlast the test, so they are put back for later ones.
    ResetSysColors();
}

TEST(ControlColorsTest, ShadeDarkensLightensAndSaturates)
{
    struct Case {
        COLORREF color;
        double f;
        COLORREF shaded;
    };
    // Each channel is multiplied by 1 - f and capped at 255: at -0.3, 200 gives 260, hence 255,
    // and 100 gives 130. Factors beyond 1 or -1 change nothing.
    const Case cases[] = {
        {RGB(200, 100, 0), 0.2, RGB(160, 80, 0)},  {RGB(200, 100, 0), -0.3, RGB(255, 130, 0)},
        {RGB(200, 100, 0), 1.0, RGB(0, 0, 0)},     {RGB(200, 100, 0), 0.0, RGB(200, 100, 0)},
        {RGB(200, 100, 0), 1.5, RGB(200, 100, 0)}, {RGB(200, 100, 0), -1.5, RGB(200, 100, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeColor(c.color, c.f), c.shaded) << c.f;
}

TEST(ControlColorsTest, AverageRoundsDownPerChannel)
{
    EXPECT_EQ(AverageColor(RGB(0, 255, 10), RGB(255, 255, 13)), RGB(127, 255, 11));
}

} // namespace
