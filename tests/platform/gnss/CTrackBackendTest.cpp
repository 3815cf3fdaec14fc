/*
 * Replays a short track through CTrackBackend on a virtual clock and checks which point each
 * report takes and how old it is. The fixture installs the clock and parses the track; a test then
 * creates a backend, which fixes the start of the replay, and moves time on by hand.
 */
#include "platform/gnss/CTrackBackend.h"

#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

namespace {

class CTrackBackendTest : public testing::Test {
protected:
    // The tick count starts 3 s before its wrap, so the replay crosses it.
    CTrackBackendTest() : m_clock(SYSTEMTIME{2024, 5, 0, 17, 10, 0, 0, 0}, UINT32_MAX - 2999)
    {
        SetPlatformClock(&m_clock);
        std::string error;
        EXPECT_TRUE(m_track.Parse(std::string_view("quendal-track 1\n"
                                                   "line 1000 3000 1000 47.0 19.0 47.2 19.2 1.5 7 11 1\n"
                                                   "nofix 4000 4000 1000 0 2\n"),
                                  &error))
            << error;
    }
    // The platform clock is reset before m_clock is destroyed, so no pointer to a dead clock
    // remains.
    ~CTrackBackendTest() override { SetPlatformClock(nullptr); }

    CVirtualClock m_clock;
    CGpsTrack m_track;
};

TEST_F(CTrackBackendTest, ReplaysFromTheMomentItOpensAcrossTheTickWrap)
{
    // This half second passes before the backend exists and must not count: after 999 ms more the
    // replay is at 999, not 1499.
    m_clock.Advance(500);
    CTrackBackend backend(m_track);
    GpsReport report;
    m_clock.Advance(999);
    EXPECT_FALSE(backend.LatestReport(&report)) << "nothing before the first point";

    m_clock.Advance(1);
    ASSERT_TRUE(backend.LatestReport(&report));
    EXPECT_TRUE(report.hasFix);
    EXPECT_DOUBLE_EQ(report.latitude, 47.0);
    EXPECT_EQ(report.ageMs, 0u);

    // At 3300 the point from 3000 is in force, hence the age of 300.
    m_clock.Advance(2300); // past the wrap, 3300 ms into the track
    ASSERT_TRUE(backend.LatestReport(&report));
    EXPECT_DOUBLE_EQ(report.latitude, 47.2);
    EXPECT_FLOAT_EQ(report.hdop, 1.5f);
    EXPECT_EQ(report.satellitesUsed, 7u);
    EXPECT_EQ(report.satellitesInView, 11u);
    EXPECT_EQ(report.quality, 1u);
    EXPECT_EQ(report.ageMs, 300u);

    m_clock.Advance(700);
    ASSERT_TRUE(backend.LatestReport(&report));
    EXPECT_FALSE(report.hasFix);
    EXPECT_EQ(report.quality, 0u);
    EXPECT_EQ(report.satellitesInView, 2u);
}

TEST_F(CTrackBackendTest, ReceiverIsGoneSomeSecondsAfterTheTrackEnds)
{
    CTrackBackend backend(m_track);
    GpsReport report;
    // The last point is at 4000, and silence is counted from there, with the limit itself still
    // included.
    m_clock.Advance(4000 + kReceiverSilentMs);
    EXPECT_TRUE(backend.LatestReport(&report));
    m_clock.Advance(1);
    EXPECT_FALSE(backend.LatestReport(&report));
}

} // namespace
