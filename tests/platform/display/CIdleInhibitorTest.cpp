/*
 * Checks with hand-picked tick values how long a reset keeps the screensaver held off.
 */
#include "platform/display/CIdleInhibitor.h"

#include <gtest/gtest.h>

namespace {

TEST(CIdleInhibitorTest, HoldsTheScreensaverOffWhileResetsKeepComing)
{
    CIdleInhibitor idle;
    EXPECT_FALSE(idle.ShouldInhibit(0)) << "nothing held before the first reset";

    idle.NoteReset(1000);
    EXPECT_TRUE(idle.ShouldInhibit(1000));
    EXPECT_TRUE(idle.ShouldInhibit(5999));
    idle.NoteReset(5000);
    EXPECT_TRUE(idle.ShouldInhibit(9999)) << "each reset starts the time again";
    EXPECT_FALSE(idle.ShouldInhibit(10000)) << "released after five seconds without a reset";

    // From 0xFFFFF000 to 0x100 is 0x1100 ticks in unsigned 32-bit arithmetic, 4352 ms and so under
    // the five seconds.
    idle.NoteReset(0xFFFFF000u);
    EXPECT_TRUE(idle.ShouldInhibit(0x00000100u)) << "the tick count's wrap is no release";
}

} // namespace
