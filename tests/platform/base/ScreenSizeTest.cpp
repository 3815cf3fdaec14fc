/*
 * Parses sizes such as 240x320 and checks that the text is used in full or refused, with the
 * outputs untouched on refusal.
 */
#include "platform/base/ScreenSize.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct SizeCase {
    std::string_view text;
    bool valid;
    int width;
    int height;
};

TEST(ScreenSize, ReadsWidthByHeightWithinTheSideBounds)
{
    // Both bounds are inclusive: 64 and 4096 pass, 63 and 4097 fail. Leading zeros are accepted,
    // signs and blanks are not.
    const SizeCase cases[] = {
        {"240x320", true, 240, 320},  {"64x4096", true, 64, 4096},
        {"0320x240", true, 320, 240}, {"63x240", false, 0, 0},
        {"240x4097", false, 0, 0},    {"", false, 0, 0},
        {"240", false, 0, 0},         {"x240", false, 0, 0},
        {"240x", false, 0, 0},        {"240x320x2", false, 0, 0},
        {"320X240", false, 0, 0},     {"+320x240", false, 0, 0},
        {" 320x240", false, 0, 0},    {"320x 240", false, 0, 0},
        {"-320x240", false, 0, 0},    {"99999999999999999999x240", false, 0, 0},
    };
    for (const SizeCase& c : cases) {
        // No accepted side can be 7, so a 7 afterwards means nothing was written.
        int width = 7, height = 7;
        EXPECT_EQ(ParseScreenSize(c.text, &width, &height), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(width, c.valid ? c.width : 7) << '"' << c.text << '"';
        EXPECT_EQ(height, c.valid ? c.height : 7) << '"' << c.text << '"';
    }
}

} // namespace
