/*
 * Checks conversion between SYSTEMTIME and the OLE date, a double that counts days from 30
 * December 1899 with the time of day as its fraction. A table of known dates goes both ways to the
 * same second; further tests cover rejected input, which must leave the output alone, and
 * rounding.
 */
#include "platform/sys/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds a time without checking the fields, so that impossible ones such as month 13 or hour 24
// can be handed to the converter. The weekday is not set.
SYSTEMTIME Make(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

struct DateCase {
    const char* name;
    SYSTEMTIME time;
    double date;
};

class OleDateRoundTrip : public ::testing::TestWithParam<DateCase> {};

TEST_P(OleDateRoundTrip, ConvertsBothWaysToTheSameSecond)
{
    const DateCase& c = GetParam();
    double date = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &date));
    // The tolerance of 1e-9 day is under a tenth of a millisecond, far finer than the one-second
    // steps being compared.
    EXPECT_NEAR(date, c.date, 1e-9);
    SYSTEMTIME back;
    ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMinute, c.time.wMinute);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, 0);
}

// Before the epoch the fraction still counts forward from midnight, although the number is
// negative: 06:00 on 29 December 1899 is day -1 with a fraction of .25, written -1.25.
INSTANTIATE_TEST_SUITE_P(
    Dates, OleDateRoundTrip,
    ::testing::Values(DateCase{"Epoch", Make(1899, 12, 30, 0, 0, 0), 0.0},
                      DateCase{"March2009", Make(2009, 3, 1, 14, 5, 9), 39873.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0},
                      DateCase{"May2008", Make(2008, 5, 17, 13, 45, 2), 39585.0 + (13 * 3600 + 45 * 60 + 2) / 86400.0},
                      DateCase{"DayBeforeEpochAtSixCountsForward", Make(1899, 12, 29, 6, 0, 0), -1.25},
                      DateCase{"1800", Make(1800, 1, 1, 18, 0, 0), -36522.75},
                      DateCase{"LeapDay2000", Make(2000, 2, 29, 23, 59, 59), 36585.0 + 86399 / 86400.0},
                      DateCase{"LastSecondOfRange", Make(9999, 12, 31, 23, 59, 59), 2958465.0 + 86399 / 86400.0},
                      DateCase{"FirstDayOfRange", Make(100, 1, 1, 0, 0, 0), -657434.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OleDate, MarchTwoThousandNineHasTheKnownValue)
{
    SYSTEMTIME st = Make(2009, 3, 1, 14, 5, 9, 750);
    double date = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &date));
    EXPECT_NEAR(date, 39873.586909722, 1e-9); // milliseconds are dropped
}

TEST(OleDate, RejectsFieldsThatNameNoDate)
{
    // Year 99 lies just below the range, whose first year, 100, is accepted in the table above.
    for (SYSTEMTIME st : {Make(2009, 2, 29, 0, 0, 0), Make(2009, 13, 1, 0, 0, 0), Make(2009, 1, 0, 0, 0, 0),
                          Make(2009, 1, 1, 24, 0, 0), Make(2009, 1, 1, 0, 60, 0), Make(99, 1, 1, 0, 0, 0)}) {
        // The odd starting value reveals any write to the output on failure.
        double date = 123;
        EXPECT_FALSE(SystemTimeToVariantTime(&st, &date));
        EXPECT_EQ(date, 123);
    }
}

TEST(OleDate, RejectsValuesNoCalendarDateMatches)
{
    // 2958466 and -657435 are each one day outside the limits: 31 December 9999 is day 2958465 and
    // 1 January 100 is day -657434.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          2958466.0,
                          -657435.0,
                          1e300,
                          -1e300};
    for (double v : bad) {
        SYSTEMTIME st = Make(2001, 2, 3, 4, 5, 6);
        EXPECT_FALSE(VariantTimeToSystemTime(v, &st)) << v;
        EXPECT_EQ(st.wYear, 2001) << "left unchanged";
    }
}

TEST(OleDate, RoundsToTheNearestSecondAcrossMidnight)
{
    SYSTEMTIME st;
    // This is 23:59:59.8 on 30 December, so rounding gives midnight of the 31st and must carry
    // into the day.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.2 / 86400.0, &st));
    EXPECT_EQ(st.wDay, 31);
    EXPECT_EQ(st.wMonth, 12);
    EXPECT_EQ(st.wHour, 0);
    // Day -1 is 29 December and the fraction is again 23:59:59.8, so the carry leads to the 30th.
    ASSERT_TRUE(VariantTimeToSystemTime(-1.0 - (86400 - 0.2) / 86400.0, &st));
    EXPECT_EQ(st.wDay, 30);
    EXPECT_EQ(st.wHour, 0) << "a negative day's time counts forward, so rounding up reaches the next day";
}

} // namespace
