/*
 * Checks day counts, weekdays and seconds against the civil calendar, on both sides of 1970.
 */
#include "platform/sys/Calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, DayCountsRoundTripOverFourHundredYearsAndWeekdaysFollow)
{
    // The range reaches about 410 years either side of day zero.
    for (int64_t days = -150000; days < 150000; days += 37) {
        int64_t y;
        unsigned m, d;
        Calendar::CivilFromDays(days, &y, &m, &d);
        EXPECT_EQ(Calendar::DaysFromCivil(y, m, d), days);
    }
    EXPECT_EQ(Calendar::DayOfWeek(Calendar::DaysFromCivil(2009, 3, 1)), 0u);   // a Sunday
    EXPECT_EQ(Calendar::DayOfWeek(Calendar::DaysFromCivil(1899, 12, 30)), 6u); // a Saturday
}

TEST(Calendar, SecondsBeforeNineteenSeventyKeepTheirTimeOfDay)
{
    // One second before 1970 must borrow from the previous day: 23:59:59, not a negative time.
    SYSTEMTIME st = Calendar::FromSeconds(-1);
    EXPECT_EQ(st.wYear, 1969);
    EXPECT_EQ(st.wHour, 23);
    EXPECT_EQ(st.wSecond, 59);
    EXPECT_EQ(Calendar::ToSeconds(st), -1);
}
