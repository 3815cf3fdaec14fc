/*
 * Hands gpsd's JSON lines to CGpsdReceiverState together with a time in milliseconds, then asks
 * for the combined report at a chosen time. TPV messages bring the position and fix, SKY messages
 * the satellites and HDOP, and the state keeps the two apart so that either can change without the
 * other. Time is passed in as a plain number, so silence and age are tested without a clock. The
 * result of ApplyMessage tells whether a line was accepted, and that of Report whether the
 * receiver counts as present.
 */
#include "platform/gnss/CGpsdReceiverState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The position is pasted in as raw JSON after the time, so it must be empty or start with a comma,
// as kBudapest does.
std::string Tpv(int mode, int status, const char* position)
{
    return R"({"class":"TPV","device":"/dev/pts/3","mode":)" + std::to_string(mode) + R"(,"status":)" +
           std::to_string(status) + R"(,"time":"2024-05-17T10:00:00.000Z")" + position + "}";
}

// A sky view of inView satellites, the first used of them in the fix.
std::string Sky(int used, int inView, const char* hdop)
{
    std::string sats;
    for (int i = 0; i < inView; ++i)
        sats += std::string(i ? "," : "") + R"({"PRN":)" + std::to_string(i + 1) +
                R"(,"el":40,"az":90,"ss":35,"used":)" + (i < used ? "true" : "false") + "}";
    // The HDOP text goes in just before the satellite list, so it must be empty or end with a
    // comma, the reverse of the position in Tpv.
    return R"({"class":"SKY","device":"/dev/pts/3",)" + std::string(hdop) + R"("satellites":[)" + sats + "]}";
}

const char* const kBudapest = R"(,"lat":47.4979,"lon":19.0402,"alt":110.0)";

TEST(CGpsdReceiverState, FoldsPositionAndSkyIntoOneReport)
{
    CGpsdReceiverState state;
    ASSERT_TRUE(state.ApplyMessage(Tpv(3, 1, kBudapest), 1000));
    ASSERT_TRUE(state.ApplyMessage(Sky(7, 11, R"("hdop":1.3,)"), 1100));
    GpsReport report;
    // The age is 1250 - 1000 = 250; counted from the sky view at 1100 it would be 150.
    ASSERT_TRUE(state.Report(1250, &report));
    EXPECT_TRUE(report.hasFix);
    EXPECT_DOUBLE_EQ(report.latitude, 47.4979);
    EXPECT_DOUBLE_EQ(report.longitude, 19.0402);
    EXPECT_FLOAT_EQ(report.hdop, 1.3f);
    EXPECT_TRUE(report.satellitesKnown);
    EXPECT_EQ(report.satellitesUsed, 7u);
    EXPECT_EQ(report.satellitesInView, 11u);
    EXPECT_EQ(report.quality, 1u);
    EXPECT_EQ(report.ageMs, 250u) << "a fix is as old as its position report";
}

struct FixCase {
    const char* name;
    int mode;
    int status;
    const char* position;
    bool hasFix;
    DWORD quality;
};

class CGpsdFixCase : public testing::TestWithParam<FixCase> {};

TEST_P(CGpsdFixCase, ModeAndStatusGiveTheFix)
{
    const FixCase& c = GetParam();
    CGpsdReceiverState state;
    // A good fix is in place before the message under test, so the cases that expect no fix show
    // that the later message takes the old one away.
    ASSERT_TRUE(state.ApplyMessage(Tpv(3, 1, kBudapest), 0));
    ASSERT_TRUE(state.ApplyMessage(Tpv(c.mode, c.status, c.position), 1000));
    GpsReport report;
    // Report succeeds even where the fix is lost, because the receiver itself has just been heard;
    // only hasFix and quality tell the difference.
    ASSERT_TRUE(state.Report(1000, &report));
    EXPECT_EQ(report.hasFix, c.hasFix);
    EXPECT_EQ(report.quality, c.quality);
}

// With a fix, status 1 gives quality 1 and status 2 gives quality 2. Without a usable position
// quality is 0 whatever the status, as in ThreeDWithoutPosition. A latitude of 147.0 is beyond 90,
// yet the message is still accepted and merely gives no fix.
INSTANTIATE_TEST_SUITE_P(Cases, CGpsdFixCase,
                         testing::Values(FixCase{"TwoD", 2, 1, kBudapest, true, 1},
                                         FixCase{"Differential", 3, 2, kBudapest, true, 2},
                                         FixCase{"FixLost", 1, 0, "", false, 0},
                                         FixCase{"ThreeDWithoutPosition", 3, 1, "", false, 0},
                                         FixCase{"PositionOffTheGlobe", 3, 1, R"(,"lat":147.0,"lon":19.0)", false, 0}),
                         [](const testing::TestParamInfo<FixCase>& info) { return info.param.name; });

TEST(CGpsdReceiverState, LosingTheFixKeepsTheSkyView)
{
    CGpsdReceiverState state;
    state.ApplyMessage(Tpv(3, 1, kBudapest), 0);
    state.ApplyMessage(Sky(7, 11, R"("hdop":1.3,)"), 0);
    // Mode 1 ends the fix, and the separate sky view after it replaces 7 of 11 satellites with 0
    // of 3.
    state.ApplyMessage(Tpv(1, 0, ""), 1000);
    state.ApplyMessage(Sky(0, 3, ""), 1000);
    GpsReport report;
    ASSERT_TRUE(state.Report(1000, &report));
    EXPECT_FALSE(report.hasFix);
    EXPECT_EQ(report.satellitesUsed, 0u);
    EXPECT_EQ(report.satellitesInView, 3u);
    EXPECT_EQ(report.hdop, 0.0f) << "a sky view without HDOP leaves none";
}

TEST(CGpsdReceiverState, SilenceAndClearForgetTheReceiver)
{
    CGpsdReceiverState state;
    GpsReport report;
    EXPECT_FALSE(state.Report(0, &report)) << "nothing heard yet";
    state.ApplyMessage(Tpv(3, 1, kBudapest), 1000);
    // The limit is inclusive: a message heard at 1000 still counts exactly kReceiverSilentMs later
    // and no longer counts one millisecond after that.
    EXPECT_TRUE(state.Report(1000 + kReceiverSilentMs, &report));
    EXPECT_FALSE(state.Report(1001 + kReceiverSilentMs, &report));

    // Hearing the receiver again first, and asking at that same time, makes sure that the refusal
    // below comes from Clear and not from silence.
    state.ApplyMessage(Tpv(3, 1, kBudapest), 20000);
    state.Clear();
    EXPECT_FALSE(state.Report(20000, &report));
}

TEST(CGpsdReceiverState, MessagesThatCarryNoReceiverStateAreNotHeard)
{
    CGpsdReceiverState state;
    // Well-formed messages of other classes return true without marking the receiver as heard, so
    // true must not be read as having a report.
    EXPECT_TRUE(state.ApplyMessage(R"({"class":"VERSION","release":"3.22","proto_major":3,"proto_minor":14})", 0));
    EXPECT_TRUE(state.ApplyMessage(R"({"class":"DEVICES","devices":[]})", 0));
    GpsReport report;
    EXPECT_FALSE(state.Report(0, &report));
}

TEST(CGpsdReceiverState, RefusesTextThatIsNoReport)
{
    CGpsdReceiverState state;
    // Besides plain garbage, these cover a line one byte over the limit, a raw control character,
    // values of the wrong type, a number too large for a double, a repeated key and an object
    // wrapped in an array.
    const std::string lines[] = {
        "",
        std::string(kMaxGpsdMessageBytes + 1, '{'),
        "{\x02\"class\":\"TPV\",\"mode\":3,\"lat\":47.5,\"lon\":19.0}",
        "{s\"class\":\"TPV\"",
        "not json at all",
        R"({"class":"TPV","mode":3,"lat":"north","lon":19.0})",
        R"({"class":"TPV","mode":3.5,"lat":47.5,"lon":19.0})",
        R"({"class":"TPV","mode":3,"lat":1e999,"lon":19.0})",
        R"({"class":"TPV","mode":3,"lat":47.5,"lat":-47.5,"lon":19.0})",
        R"({"class":"SKY","satellites":[1,2]})",
        R"({"class":"SKY","satellites":[{"used":1}]})",
        R"([{"class":"TPV","mode":3,"lat":47.5,"lon":19.0}])",
    };
    // All lines go to the same state, so the single Report at the end shows that no refused line
    // left anything behind.
    for (const std::string& line : lines)
        EXPECT_FALSE(state.ApplyMessage(line, 0)) << line;
    GpsReport report;
    EXPECT_FALSE(state.Report(0, &report));
}

// Lines on which libgps's own parser never returns: they are read in one pass like any other line and
// tell nothing of the receiver, so the fix before them stands.
TEST(CGpsdReceiverState, LinesThatOnceHungTheReaderLeaveTheFixAsItWas)
{
    const char* const lines[] = {
        R"({"":[{"class":"TPV"}]})",
        R"({"class":"TPV","class":"RTCM2"})",
        R"({"c\"class":"RTCM3"})",
        R"({"class":"DEVICES","devices":[{"class":"TPV"}]})",
        R"({"class":"WATCH","device":{"class":"TPV"}})",
        R"({"":{"class":"RTCM2"}})",
    };
    for (const char* line : lines) {
        CGpsdReceiverState state;
        ASSERT_TRUE(state.ApplyMessage(Tpv(3, 1, kBudapest), 0));
        // The result is left unchecked, since what matters here is only that the state does not
        // change. Had the line been taken as a fix report, the age below would be 0 instead of
        // 1000.
        state.ApplyMessage(line, 1000);
        GpsReport report;
        ASSERT_TRUE(state.Report(1000, &report)) << line;
        EXPECT_TRUE(report.hasFix) << line;
        EXPECT_DOUBLE_EQ(report.latitude, 47.4979) << line;
        EXPECT_EQ(report.ageMs, 1000u) << line << " is not a fix report";
    }
}

TEST(CGpsdReceiverState, TakesTheSatelliteCountsWhenThereIsNoList)
{
    CGpsdReceiverState state;
    // No TPV message comes before this one, so a sky view alone is enough for the receiver to
    // count as heard. nSat supplies the satellites in view and uSat those used.
    ASSERT_TRUE(state.ApplyMessage(R"({"class":"SKY","hdop":2.5,"nSat":9,"uSat":4})", 0));
    GpsReport report;
    ASSERT_TRUE(state.Report(0, &report));
    EXPECT_TRUE(report.satellitesKnown);
    EXPECT_EQ(report.satellitesUsed, 4u);
    EXPECT_EQ(report.satellitesInView, 9u);
    EXPECT_FLOAT_EQ(report.hdop, 2.5f);
}

} // namespace
