/*
 * Drives the GPS source through a scripted backend and checks, poll by poll, what it takes into
 * current, what it moves to previous and which two flags it returns. A test writes a report into
 * the shared receiver, and the next poll reads it through the backend that the factory made at
 * Bind or on switching GPS back on. Position, HDOP, satellite counts and fix quality are each
 * judged on their own, so one poll can take some and leave others. The last test swaps in a
 * recorded track and a virtual clock and looks at the result through the network log.
 */
#include "gps/CGpsSource.h"

#include "netlog/CNetworkLog.h"
#include "platform/gnss/CTrackBackend.h"
#include "platform/gnss/GpsBackends.h"
#include "platform/sys/CVirtualClock.h"
#include "platform/sys/Clock.h"
#include "settings/CAppSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The receiver a test scripts: what the backend reports at the next poll.
struct ScriptedReceiver {
    // False makes LatestReport fail, which stands for a receiver that is gone rather than one
    // without a fix.
    bool known = true;
    GpsReport report;
};

// Reads the receiver afresh on each call, so a test can change the report after the source has
// been bound.
class ScriptedBackend final : public IGpsBackend {
public:
    explicit ScriptedBackend(std::shared_ptr<ScriptedReceiver> receiver) : m_receiver(std::move(receiver)) {}

    bool LatestReport(GpsReport* report) override
    {
        *report = m_receiver->report;
        return m_receiver->known;
    }

private:
    // Shared with the fixture, because the source owns the backend while the test keeps writing to
    // the receiver.
    std::shared_ptr<ScriptedReceiver> m_receiver;
};

// The age is left at its default, which the polls here take as fresh; a case about age sets ageMs
// itself.
GpsReport Fix(double latitude, double longitude, float hdop, DWORD used = 7, DWORD inView = 11)
{
    GpsReport report;
    report.hasFix = true;
    report.latitude = latitude;
    report.longitude = longitude;
    report.hdop = hdop;
    report.satellitesKnown = true;
    report.satellitesUsed = used;
    report.satellitesInView = inView;
    report.quality = 1;
    return report;
}

// Puts the GpsOff setting and the backend factory, both global, into a known state before each
// test and again after it.
class CGpsSourceTest : public testing::Test {
protected:
    CGpsSourceTest()
    {
        theSettings.SetInt(GpsOff, 0);
        // The lambda holds its own copy of the shared pointer, so each backend made during a test,
        // also after a reopening, reads the same receiver.
        SetGpsBackendFactory([receiver = m_receiver] { return std::make_unique<ScriptedBackend>(receiver); });
    }
    ~CGpsSourceTest() override
    {
        // Without this the next test to bind a source would get a backend that reads this test's
        // receiver.
        SetGpsBackendFactory(nullptr);
        theSettings.SetInt(GpsOff, 0);
    }

    // Polls with ScanSpeed 1 (a maximum age of 251 ms) and returns the two flags.
    std::pair<bool, bool> Poll(CGpsSource& gps)
    {
        bool position = false, hdop = false;
        gps.Poll(1, &position, &hdop);
        return {position, hdop};
    }

    // Initialised here and not in the constructor body, so it is already filled when the
    // constructor's lambda copies it.
    std::shared_ptr<ScriptedReceiver> m_receiver = std::make_shared<ScriptedReceiver>();
};

// One report with the complete state expected after it. The longitude is left out, since no case
// takes one coordinate without the other.
struct RuleCase {
    const char* name;
    bool known;
    GpsReport report;
    bool positionAccepted;
    bool hdopAccepted;
    double latitude; // of current afterwards
    float hdop;
    DWORD used;
    DWORD inView;
    DWORD quality;
};

// Changes a copy of the report, so a case states only how it differs from a plain fix. The plain
// function pointer accepts lambdas without captures only.
GpsReport With(GpsReport report, void (*change)(GpsReport*))
{
    change(&report);
    return report;
}

class CGpsSourceRule : public CGpsSourceTest, public testing::WithParamInterface<RuleCase> {};

// current starts at a fix 47.1 / 19.1, HDOP 2.0, 6 of 10 satellites; then one poll sees the case.
TEST_P(CGpsSourceRule, AcceptsWhatPassesTheRule)
{
    const RuleCase& c = GetParam();
    CGpsSource gps;
    gps.Bind();
    // The starting values differ from those of the cases, so a value that was kept can be told
    // from one that was taken: HDOP 2.0 against 1.5, 6 of 10 satellites against 7 of 11.
    m_receiver->report = Fix(47.1, 19.1, 2.0f, 6, 10);
    ASSERT_EQ(Poll(gps), std::make_pair(true, true));

    m_receiver->known = c.known;
    m_receiver->report = c.report;
    EXPECT_EQ(Poll(gps), std::make_pair(c.positionAccepted, c.hdopAccepted));
    EXPECT_EQ(gps.current.dblLatitude, c.latitude);
    EXPECT_EQ(gps.current.flHorizontalDilutionOfPrecision, c.hdop);
    EXPECT_EQ(gps.current.dwSatelliteCount, c.used);
    EXPECT_EQ(gps.current.dwSatellitesInView, c.inView);
    EXPECT_EQ(gps.current.FixQuality, c.quality);
    // previous holds what current held before each acceptance.
    EXPECT_EQ(gps.previous.dblLatitude, c.positionAccepted ? 47.1 : 0.0);
    // The first poll moved the zeros of an unused current into previous. If the second poll
    // accepts nothing, those zeros are still there; if it accepts the position, 47.1 / 19.1 takes
    // their place.
    EXPECT_EQ(gps.previous.dblLongitude, c.positionAccepted ? 19.1 : 0.0);
    EXPECT_EQ(gps.previous.flHorizontalDilutionOfPrecision, c.hdopAccepted ? 2.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CGpsSourceRule,
    testing::Values(
        RuleCase{"FreshFix", true, Fix(47.2, 19.2, 1.5f), true, true, 47.2, 1.5f, 7, 11, 1},
        RuleCase{"LatitudeZeroWithHdopTakesOnlyTheHdop", true, Fix(0.0, 19.2, 1.5f), false, true, 47.1, 1.5f, 7, 11, 1},
        RuleCase{"HdopZeroTakesOnlyCountsAndFix", true, Fix(47.2, 19.2, 0.0f), false, false, 47.1, 2.0f, 7, 11, 1},
        RuleCase{"SatellitesWithoutTheirBitsAreKept", true,
                 With(Fix(47.2, 19.2, 1.5f), [](GpsReport* r) { r->satellitesKnown = false; }), true, true, 47.2, 1.5f,
                 6, 10, 1},
        RuleCase{"StaleFixIsNotTakenAgain", true, With(Fix(47.1, 19.1, 2.0f), [](GpsReport* r) { r->ageMs = 252; }),
                 false, false, 47.1, 2.0f, 7, 11, 1},
        RuleCase{"FixLostKeepsThePositionAndClearsTheFix", true,
                 With(GpsReport(),
                      [](GpsReport* r) {
                          // hasFix stays unset, yet the counts are valid, so 0 used and 3 in view
                          // replace 6 and 10 while position and HDOP stay.
                          r->satellitesKnown = true;
                          r->satellitesInView = 3;
                      }),
                 false, false, 47.1, 2.0f, 0, 3, 0},
        RuleCase{"ReceiverGone", false, GpsReport(), false, false, 47.1, 2.0f, 0, 0, 0}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// The version and size of both records must be filled in by Bind even when it opens no device.
TEST_F(CGpsSourceTest, BindPreparesTheRecordsAndOpensOnlyWhenGpsIsOn)
{
    m_receiver->report = Fix(47.2, 19.2, 1.5f);
    theSettings.SetInt(GpsOff, 1);
    CGpsSource off;
    off.Bind();
    EXPECT_EQ(off.latest.dwVersion, GPS_VERSION_1);
    EXPECT_EQ(off.latest.dwSize, GPS_POSITION_SIZE);
    EXPECT_EQ(off.current.dwVersion, GPS_VERSION_1);
    EXPECT_EQ(off.current.dwSize, GPS_POSITION_SIZE);
    EXPECT_EQ(Poll(off), std::make_pair(false, false)) << "no device while GPS is off";

    theSettings.SetInt(GpsOff, 0);
    CGpsSource on;
    EXPECT_EQ(Poll(on), std::make_pair(false, false)) << "not bound yet";
    on.Bind();
    EXPECT_EQ(Poll(on), std::make_pair(true, true));
    on.Release();
    // The receiver still offers the same good fix, so the refusal comes from the release alone;
    // current keeps its last position.
    EXPECT_EQ(Poll(on), std::make_pair(false, false)) << "released: latest is not taken again";
    EXPECT_EQ(on.current.dblLatitude, 47.2);
}

// The maximum age is the ScanSpeed value plus 250 ms, whatever that value is: an out-of-range speed is
// the setting's to live with, not the poll's to correct.
TEST_F(CGpsSourceTest, MaximumAgeIsTheScanSpeedValuePlus250)
{
    struct Case {
        int32_t scanSpeed;
        uint32_t ageMs;
        bool accepted;
    };
    // Each limit is tried from both sides: speed 5 gives 255, so an age of 255 passes and 256 does
    // not. Negative speeds lower the limit: -5 gives 245, so 246 is already too old.
    const Case cases[] = {
        {1, 251, true}, {1, 252, false}, {5, 255, true},   {5, 256, false},
        {0, 250, true}, {-1, 249, true}, {-1, 250, false}, {-5, 246, false},
    };
    for (const Case& c : cases) {
        // A new source for each case, so no earlier acceptance can affect the result.
        CGpsSource gps;
        gps.Bind();
        m_receiver->report = Fix(47.2, 19.2, 1.5f);
        m_receiver->report.ageMs = c.ageMs;
        bool position = false, hdop = false;
        gps.Poll(c.scanSpeed, &position, &hdop);
        EXPECT_EQ(position, c.accepted) << "speed " << c.scanSpeed << ", age " << c.ageMs;
        gps.Release();
    }
}

TEST_F(CGpsSourceTest, WithoutABackendNothingIsAcceptedAndCurrentStaysZero)
{
    // A factory may return null, and both Bind and Poll have to cope with that.
    SetGpsBackendFactory([] { return std::unique_ptr<IGpsBackend>(); });
    CGpsSource gps;
    gps.Bind();
    EXPECT_EQ(Poll(gps), std::make_pair(false, false));
    EXPECT_EQ(gps.current.dblLatitude, 0.0);
    EXPECT_EQ(gps.current.dwSatellitesInView, 0u);
    EXPECT_EQ(gps.current.FixQuality, 0u);
}

TEST_F(CGpsSourceTest, GpsOffClearsPositionCountAndFixButNotSatellitesInView)
{
    CGpsSource gps;
    gps.Bind();
    m_receiver->report = Fix(47.1, 19.1, 2.0f);
    Poll(gps);
    // The second fix gives previous a value other than zero, which shows below that switching off
    // leaves it alone.
    m_receiver->report = Fix(47.2, 19.2, 1.5f);
    Poll(gps);

    gps.SetGpsOff(true);
    int32_t gpsOff = 0;
    ASSERT_TRUE(theSettings.GetInt(GpsOff, &gpsOff));
    EXPECT_EQ(gpsOff, 1);
    EXPECT_EQ(gps.current.dblLatitude, 0.0);
    EXPECT_EQ(gps.current.dblLongitude, 0.0);
    EXPECT_EQ(gps.current.dwSatelliteCount, 0u);
    EXPECT_EQ(gps.current.FixQuality, 0u);
    // The count in view and the HDOP outlive the switch-off, unlike the four values above.
    EXPECT_EQ(gps.current.dwSatellitesInView, 11u);
    EXPECT_EQ(gps.current.flHorizontalDilutionOfPrecision, 1.5f);
    EXPECT_EQ(gps.previous.dblLatitude, 47.1);
    EXPECT_EQ(Poll(gps), std::make_pair(false, false)) << "the device is closed";

    gps.SetGpsOff(false);
    ASSERT_TRUE(theSettings.GetInt(GpsOff, &gpsOff));
    EXPECT_EQ(gpsOff, 0);
    // The unchanged report is accepted again without another Bind, as SetGpsOff(false) opens the
    // device itself.
    EXPECT_EQ(Poll(gps), std::make_pair(true, true)) << "reopened";
    EXPECT_EQ(gps.current.dblLatitude, 47.2);
}

// theGps over the sim backend under the network log's merge, on a drive east at constant speed with a
// fix every 2 s and a stretch without a fix, scanned every 500 ms with ScanSpeed 1. Only a poll that
// meets a fix within 251 ms accepts it, so a network whose best signal falls between fixes, or inside
// the stretch without one, is placed by interpolation where the car really was; a receiver's old fix
// is never taken again for it.
TEST_F(CGpsSourceTest, ReplayedTrackPlacesNetworksBetweenFixesThroughTheMerge)
{
    // Installed before Bind, so that the replay starts at the time from which the loop counts t.
    CVirtualClock clock(SYSTEMTIME{2024, 5, 0, 17, 10, 0, 0, 0});
    SetPlatformClock(&clock);
    theSettings.SetInt(ScanSpeed, 1);
    theSettings.SetInt(SoundOff, 1);
    CGpsTrack track;
    std::string error;
    ASSERT_TRUE(track.Parse(std::string_view("quendal-track 1\n"
                                             "line 0 6000 2000  47.4979 19.0402  47.4979 19.04656  1.2 8 12 1\n"
                                             "nofix 8000 14000 2000 0 2\n"
                                             "line 16000 20000 2000  47.4979 19.05716  47.4979 19.0614  1.2 8 12 1\n"),
                            &error))
        << error;
    SetGpsBackendFactory([&track] { return std::make_unique<CTrackBackend>(track); });
    // The car's true longitude at a time. Both stretches with fixes lie on this line: 6000 ms
    // gives 19.04656 and 16000 ms gives 19.05716, the ends written in the track.
    auto longitudeAt = [](uint32_t ms) { return 19.0402 + 0.00106 * ms / 1000.0; };

    theGps.Bind();
    theNetworkLog.Clear();
    // Network n is seen once, at seenMs[n]: a record without a position would otherwise move its best
    // signal to each later sighting until the interpolation gives it one.
    const uint32_t seenMs[] = {4500, 6000, 10000};
    // Clock and t advance together after each scan, so t is the replay time. The loop runs on to
    // 20000 because the network seen at 10000 gets its place only once a fix from 16000 on is
    // known.
    for (uint32_t t = 0; t <= 20000; t += 500, clock.Advance(500)) {
        ScanEntry entries[3] = {};
        int count = 0;
        for (int n = 0; n < 3; ++n) {
            if (t != seenMs[n])
                continue;
            ScanEntry& entry = entries[count++];
            entry.bssid[5] = static_cast<BYTE>(n + 1);
            entry.rssi = -60;
            entry.infrastructureMode = 1;
        }
        // Keeps a merge going every 500 ms when no network is due. Its all-zero address differs
        // from those of the three networks, so it becomes one record of its own, the first.
        ScanEntry idle = {};
        idle.rssi = -90;
        theNetworkLog.MergeScan(count ? entries : &idle, count ? count : 1);
    }
    theGps.Release();
    // The clock is local to this test, so the global pointer must not outlive it.
    SetPlatformClock(nullptr);

    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(seenMs[n]);
        CNetworkRecord record;
        ASSERT_TRUE(theNetworkLog.GetById(n + 1, &record)) << "id 0 is the idle entry";
        EXPECT_DOUBLE_EQ(record.latitude, 47.4979);
        // At 4500 the last fix is 500 ms old and refused, so the place comes from the fixes at
        // 4000 and 6000: 19.04497. The sighting at 6000 meets a fix directly. The one at 10000
        // lies four tenths of the way from 6000 to 16000: 19.0508.
        EXPECT_NEAR(record.longitude, longitudeAt(seenMs[n]), 1e-9);
        // The log keeps the HDOP as a whole number, so the track's 1.2 is 1 here.
        EXPECT_EQ(record.hdop, 1);
        EXPECT_EQ(record.positionAgeAtBest, 0u);
    }
    theNetworkLog.Clear();
}

} // namespace
