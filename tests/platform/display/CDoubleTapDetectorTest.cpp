/*
 * Feeds short runs of pen presses to a fresh detector and checks, press by press, which ones
 * complete a double tap.
 */
#include "platform/display/CDoubleTapDetector.h"

#include <gtest/gtest.h>

namespace {

struct Press {
    uint32_t tick;
    int x, y;
    bool isDouble;
};

TEST(CDoubleTapDetectorTest, PairsPressesCloseInTimeAndPlace)
{
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    // The limits are inclusive: 500 ms and 8 pixels on an axis still pair, 501 ms or 9 pixels do
    // not. Across the wrap, 0x10 - 0xFFFFFF00 is 0x110 in unsigned 32-bit arithmetic, so 272 ms.
    const Case cases[] = {
        {"quick and close", {{1000, 50, 50, false}, {1500, 58, 42, true}}},
        {"too slow", {{1000, 50, 50, false}, {1501, 50, 50, false}}},
        {"too far", {{1000, 50, 50, false}, {1100, 59, 50, false}}},
        {"a third press starts afresh", {{0, 5, 5, false}, {100, 5, 5, true}, {200, 5, 5, false}, {300, 5, 5, true}}},
        {"a far press becomes the new first", {{0, 5, 5, false}, {100, 90, 90, false}, {200, 90, 90, true}}},
        {"across the tick wrap", {{0xFFFFFF00u, 5, 5, false}, {0x00000010u, 5, 5, true}}},
    };
    for (const Case& c : cases) {
        CDoubleTapDetector detector;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(detector.IsDoubleTap(p.tick, p.x, p.y), p.isDouble) << c.name << " #" << i;
        }
    }
}

} // namespace
