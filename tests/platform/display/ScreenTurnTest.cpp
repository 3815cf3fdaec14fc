/*
 * Checks TurnedScreenSize against a table of screen sizes before and after a turn.
 */
#include "platform/display/ScreenTurn.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTurn, TheHandheldsWorkAreaKeepsItsBarsAndAnyOtherScreenSwapsItsSides)
{
    struct Case {
        const char* name;
        SIZE before;
        SIZE after;
    };
    // Both work areas leave 52 rows for bars (320 - 268 and 240 - 188), so 240x268 must not simply
    // become 268x240.
    const Case cases[] = {
        {"portrait work area", {240, 268}, {320, 188}}, {"landscape work area", {320, 188}, {240, 268}},
        {"a whole screen", {240, 320}, {320, 240}},     {"a larger one", {480, 640}, {640, 480}},
        {"a square", {300, 300}, {300, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TurnedScreenSize(c.before), c.after) << c.name;
}

} // namespace
