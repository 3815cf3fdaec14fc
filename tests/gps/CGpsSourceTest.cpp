#include "gps/CGpsSource.h"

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
    bool known = true;
    GpsReport report;
};

class ScriptedBackend final : public IGpsBackend {
public:
    explicit ScriptedBackend(std::shared_ptr<ScriptedReceiver> receiver) : m_receiver(std::move(receiver)) {}

    bool LatestReport(GpsReport* report) override
    {
        *report = m_receiver->report;
        return m_receiver->known;
    }

private:
    std::shared_ptr<ScriptedReceiver> m_receiver;
};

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

class CGpsSourceTest : public testing::Test {
protected:
    CGpsSourceTest()
    {
        theSettings.SetInt(GpsOff, 0);
        SetGpsBackendFactory([receiver = m_receiver] { return std::make_unique<ScriptedBackend>(receiver); });
    }
    ~CGpsSourceTest() override
    {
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

    std::shared_ptr<ScriptedReceiver> m_receiver = std::make_shared<ScriptedReceiver>();
};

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
                          r->satellitesKnown = true;
                          r->satellitesInView = 3;
                      }),
                 false, false, 47.1, 2.0f, 0, 3, 0},
        RuleCase{"ReceiverGone", false, GpsReport(), false, false, 47.1, 2.0f, 0, 0, 0}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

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
    EXPECT_EQ(Poll(on), std::make_pair(false, false)) << "released: latest is not taken again";
    EXPECT_EQ(on.current.dblLatitude, 47.2);
}

TEST_F(CGpsSourceTest, WithoutABackendNothingIsAcceptedAndCurrentStaysZero)
{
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
    EXPECT_EQ(gps.current.dwSatellitesInView, 11u);
    EXPECT_EQ(gps.current.flHorizontalDilutionOfPrecision, 1.5f);
    EXPECT_EQ(gps.previous.dblLatitude, 47.1);
    EXPECT_EQ(Poll(gps), std::make_pair(false, false)) << "the device is closed";

    gps.SetGpsOff(false);
    ASSERT_TRUE(theSettings.GetInt(GpsOff, &gpsOff));
    EXPECT_EQ(gpsOff, 0);
    EXPECT_EQ(Poll(gps), std::make_pair(true, true)) << "reopened";
    EXPECT_EQ(gps.current.dblLatitude, 47.2);
}

// The sim backend behind the source on a straight drive east, a fix every 2 s, polled every 500 ms with
// ScanSpeed 1. Only the poll that meets a fix within 251 ms accepts it; the three between accept
// nothing, so the log's interpolation between previous and current, weighted by the polls since the
// earlier fix, lands where the car really was.
TEST_F(CGpsSourceTest, ReplayedTrackGivesFixesTheInterpolationCanPlaceBetween)
{
    CVirtualClock clock(SYSTEMTIME{2024, 5, 0, 17, 10, 0, 0, 0});
    SetPlatformClock(&clock);
    CGpsTrack track;
    std::string error;
    ASSERT_TRUE(track.Parse(std::string_view("quendal-track 1\n"
                                             "line 0 20000 2000  47.4979 19.0402  47.4979 19.0614  1.2 8 12 1\n"),
                            &error))
        << error;
    SetGpsBackendFactory([&track] { return std::make_unique<CTrackBackend>(track); });
    auto trueLongitude = [](uint32_t ms) { return 19.0402 + (19.0614 - 19.0402) * ms / 20000.0; };

    CGpsSource gps;
    gps.Bind();
    int pollsSinceFix = 0;
    double pendingLongitude = 0.0; // where the car was one poll after a fix
    for (uint32_t t = 0; t <= 20000; t += 500, clock.Advance(500)) {
        SCOPED_TRACE(t);
        auto [position, hdop] = Poll(gps);
        ++pollsSinceFix;
        EXPECT_EQ(position, t % 2000 == 0);
        EXPECT_EQ(hdop, position);
        if (t % 2000 == 500)
            pendingLongitude = trueLongitude(t);
        if (!position)
            continue;
        EXPECT_DOUBLE_EQ(gps.current.dblLongitude, trueLongitude(t));
        if (t >= 2000) {
            EXPECT_EQ(pollsSinceFix, 4);
            EXPECT_DOUBLE_EQ(gps.previous.dblLongitude, trueLongitude(t - 2000));
            double w = 1.0 / pollsSinceFix;
            EXPECT_NEAR((1 - w) * gps.previous.dblLongitude + w * gps.current.dblLongitude, pendingLongitude, 1e-9);
        }
        pollsSinceFix = 0;
    }
    EXPECT_EQ(gps.current.dwSatelliteCount, 8u);
    gps.Release();
    SetPlatformClock(nullptr);
}

} // namespace
