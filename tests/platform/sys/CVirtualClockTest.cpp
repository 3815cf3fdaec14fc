/*
 * Installs a virtual clock behind the platform's time functions and checks that ticks and local
 * time advance together, that ticks wrap, and that start times are validated.
 */
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

TEST(CVirtualClock, MovesOnlyWhenToldAndCarriesTheLocalTime)
{
    SYSTEMTIME start;
    ASSERT_TRUE(CVirtualClock::ParseStart("2009-03-01 23:59:59", &start));
    CVirtualClock clock(start, 100);
    SetPlatformClock(&clock);
    EXPECT_EQ(GetTickCount(), 100u);
    // Adding 1.5 seconds to 23:59:59 gives 00:00:00.500 on Monday 2 March, so the date must roll
    // over too.
    clock.Wait(1500);
    EXPECT_EQ(GetTickCount(), 1600u);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wMonth, 3);
    EXPECT_EQ(now.wDay, 2);
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 500);
    EXPECT_EQ(now.wDayOfWeek, 1);
    // The clock is a local variable, so it must be uninstalled before it goes out of scope.
    SetPlatformClock(nullptr);
    EXPECT_FALSE(PlatformClock().IsVirtual());
}

TEST(CVirtualClock, TickCountWrapsAtThirtyTwoBits)
{
    CVirtualClock clock(SYSTEMTIME{2020, 1, 0, 1, 0, 0, 0, 0}, 0xFFFFFF00u);
    // 0xFFFFFF00 + 0x200 is 0x100000100, which keeps 0x100 in 32 bits.
    clock.Advance(0x200);
    EXPECT_EQ(clock.TickCount(), 0x100u);
    EXPECT_EQ(clock.TickCount() - 0xFFFFFF00u, 0x200u) << "differences stay right across the wrap";
}

TEST(CVirtualClock, ParseStartRefusesWhatIsNoDate)
{
    SYSTEMTIME st;
    EXPECT_TRUE(CVirtualClock::ParseStart("2008-05-17T13:45:02", &st));
    for (const char* bad : {"", "2008-05-17", "2008-02-30 10:00:00", "2008-05-17 24:00:00", "2008-05-17 10:00:00x",
                            "1500-01-01 00:00:00", "yesterday"})
        EXPECT_FALSE(CVirtualClock::ParseStart(bad, &st)) << bad;
}
