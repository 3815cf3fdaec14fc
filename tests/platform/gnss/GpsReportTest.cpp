/*
 * Checks how FillGpsPosition turns a receiver report and a maximum age into a GPS_POSITION, its
 * valid-field bits and a result code. Each case starts from the same good fix, changed in at most
 * one respect, or has no report at all. The test compares the bits as well as the values, because
 * a zero alone does not tell unknown from none.
 */
#include "platform/gnss/GpsReport.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kCounts = GPS_VALID_SATELLITE_COUNT | GPS_VALID_SATELLITES_IN_VIEW;
constexpr DWORD kPosition = GPS_VALID_LATITUDE | GPS_VALID_LONGITUDE;

GpsReport Fix(uint32_t ageMs)
{
    GpsReport report;
    report.hasFix = true;
    report.latitude = 47.4979;
    report.longitude = 19.0402;
    report.hdop = 1.4f;
    report.satellitesKnown = true;
    report.satellitesUsed = 7;
    report.satellitesInView = 11;
    report.quality = 1;
    report.ageMs = ageMs;
    return report;
}

struct Case {
    const char* name;
    GpsReport report;
    // When false, the test passes a null report, and the one in the case is not used.
    bool known;
    DWORD maximumAge;
    DWORD result;
    DWORD validFields;
    double latitude;
    float hdop;
    DWORD used;
    DWORD inView;
    DWORD quality;
};

// Works on a copy, so each case changes its own report. The plain function pointer accepts only
// lambdas without captures.
GpsReport Modified(GpsReport report, void (*change)(GpsReport*))
{
    change(&report);
    return report;
}

class FillGpsPositionCase : public testing::TestWithParam<Case> {};

TEST_P(FillGpsPositionCase, FillsWhatIsKnownAndOnlyFreshPositions)
{
    const Case& c = GetParam();
    GPS_POSITION position;
    position.dwVersion = GPS_VERSION_1;
    position.dwSize = GPS_POSITION_SIZE;
    position.dblLatitude = 1.0; // whatever an earlier call left must not survive a failure
    position.flHorizontalDilutionOfPrecision = 3.0f;
    EXPECT_EQ(FillGpsPosition(c.known ? &c.report : nullptr, c.maximumAge, &position), c.result);
    EXPECT_EQ(position.dwValidFields, c.validFields);
    EXPECT_EQ(position.dblLatitude, c.latitude);
    EXPECT_EQ(position.flHorizontalDilutionOfPrecision, c.hdop);
    EXPECT_EQ(position.dwSatelliteCount, c.used);
    EXPECT_EQ(position.dwSatellitesInView, c.inView);
    EXPECT_EQ(position.FixQuality, c.quality);
    EXPECT_EQ(position.dwVersion, GPS_VERSION_1);
    EXPECT_EQ(position.dwSize, GPS_POSITION_SIZE);
}

// Age 251 against a maximum of 251 passes, and 252 fails but keeps counts and quality. An HDOP of
// 0 clears only its own bit, and the call still succeeds. Satellites not yet reported clear both
// count bits, whereas a missing receiver sets them with counts of 0, which states that there are
// none. Without a fix the quality is 0 even though the report still says 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillGpsPositionCase,
    testing::Values(
        Case{"FreshFix", Fix(100), true, 251, ERROR_SUCCESS,
             kPosition | GPS_VALID_HORIZONTAL_DILUTION_OF_PRECISION | kCounts, 47.4979, 1.4f, 7, 11, 1},
        Case{"FixExactlyAtMaximumAge", Fix(251), true, 251, ERROR_SUCCESS,
             kPosition | GPS_VALID_HORIZONTAL_DILUTION_OF_PRECISION | kCounts, 47.4979, 1.4f, 7, 11, 1},
        Case{"StaleFixKeepsCountsAndQualityOnly", Fix(252), true, 251, ERROR_GEN_FAILURE, kCounts, 0.0, 0.0f, 7, 11, 1},
        Case{"NoFix", Modified(Fix(0), [](GpsReport* r) { r->hasFix = false; }), true, 251, ERROR_GEN_FAILURE, kCounts,
             0.0, 0.0f, 7, 11, 0},
        Case{"FixWithoutHdopHasNoHdopBit", Modified(Fix(0), [](GpsReport* r) { r->hdop = 0.0f; }), true, 251,
             ERROR_SUCCESS, kPosition | kCounts, 47.4979, 0.0f, 7, 11, 1},
        Case{"SatellitesNotYetReported", Modified(Fix(0), [](GpsReport* r) { r->satellitesKnown = false; }), true, 251,
             ERROR_SUCCESS, kPosition | GPS_VALID_HORIZONTAL_DILUTION_OF_PRECISION, 47.4979, 1.4f, 0, 0, 1},
        Case{"ReceiverGoneSaysNoSatellites", GpsReport(), false, 251, ERROR_GEN_FAILURE, kCounts, 0.0, 0.0f, 0, 0, 0}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
