/*
 * Checks the rules that decide which records are exported, under what name and at what latitude.
 * The spread test works out each shifted latitude by comparing every pair of records and expects
 * the one-pass walk to give the same ids and values in the same order.
 */
#include "netlog/CExportRules.h"
#include "NetworkLogFixture.h"

#include <limits>
#include <vector>

namespace {

class CExportRulesTest : public NetworkLogFixture {};

TEST_F(CExportRulesTest, FilterFollowsTheSecurityOptionsAndNeedsAPositionOnTheEarth)
{
    struct Case {
        uint32_t security;
        double latitude, longitude;
        ExportOptions options;
        bool passes;
    };
    // The last three flags let open, WEP and WPA networks through, in that order.
    const ExportOptions all;
    const ExportOptions noOpen{true, false, false, true, true};
    const ExportOptions noWep{true, false, true, false, true};
    const ExportOptions noWpa{true, false, true, true, false};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The security value 7 passes with WPA switched off while 3 and 6 do not. A latitude or
    // longitude of zero, also negative zero, means no position, and the limits of 90 and 180
    // degrees are themselves still valid.
    const Case cases[] = {
        {0, 1.0, 2.0, all, true},
        {0, 1.0, 2.0, noOpen, false},
        {1, 1.0, 2.0, noWep, false},
        {2, 1.0, 2.0, noWep, false},
        {7, 1.0, 2.0, noWpa, true},
        {3, 1.0, 2.0, noWpa, false},
        {6, 1.0, 2.0, noWpa, false},
        {6, 1.0, 2.0, noWep, true},
        {0, 0.0, 2.0, all, false},
        {0, 1.0, 0.0, all, false},
        {0, -0.0, 2.0, all, false},
        // A damaged file's coordinates that are no place on the earth are no position either.
        {0, -90.0, 180.0, all, true},
        {0, 90.0, -180.0, all, true},
        {0, nan, 2.0, all, false},
        {0, 1.0, nan, all, false},
        {0, inf, 2.0, all, false},
        {0, 1.0, -inf, all, false},
        {0, 1e308, 2.0, all, false},
        {0, 90.000001, 2.0, all, false},
        {0, 1.0, -180.000001, all, false},
    };
    for (const Case& c : cases) {
        CNetworkRecord r = Record(0, 1, u"n", c.security, -60, c.latitude, c.longitude);
        EXPECT_EQ(CExportRules::PassesExportFilter(r, c.options), c.passes)
            << "security " << c.security << " at " << c.latitude << "," << c.longitude;
    }
}

TEST_F(CExportRulesTest, ShortNameIsTheFirstCharacter)
{
    const ExportOptions shortNames{false, false, true, true, true};
    struct Case {
        std::u16string ssid;
        std::u16string name;
    };
    // A character outside the basic plane takes two UTF-16 units, and both must be kept. A lone
    // high surrogate has no partner, so it is taken by itself.
    for (const Case& c :
         {Case{u"MyNet", u"M"}, Case{u"", u""}, Case{u"\U0001F600x", u"\U0001F600"}, Case{u"\xD800x", u"\xD800"}}) {
        CNetworkRecord r = Record(0, 1, c.ssid, 0, -60, 1.0, 1.0);
        EXPECT_EQ(CExportRules::ExportName(r, shortNames), c.name);
        EXPECT_EQ(CExportRules::ExportName(r, ExportOptions()), c.ssid);
    }
}

// The spread computed in one pass must give what the definition gives: for each record, m records of
// the whole log share its exact position and k of them come before it in walk order.
TEST_F(CExportRulesTest, OnePassSpreadMatchesTheDefinition)
{
    // A NaN longitude (a damaged file) is no position: such a record is neither written nor counted.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double spots[][2] = {{47.5, 19.0}, {47.5, 19.5}, {48.0, 19.0}, {0.0, 19.0}, {47.5, 0.0}, {47.5, nan}};
    for (int i = 0; i < 400; ++i) {
        // The i / 3 term keeps security and spot from moving in step. Records 0 and 5 both fall on
        // the first spot, the former WEP and the latter open, so filtered records share places
        // with exported ones.
        const double* spot = spots[(i * 7 + i / 3) % 6];
        uint32_t security = (i % 3 == 0) ? 1 : 0; // the WEP ones are filtered out but still counted
        ASSERT_TRUE(m_log.InsertRecord(Record(i, 0x10000 + i, u"n", security, -60, spot[0], spot[1])));
    }
    const ExportOptions options{true, true, true, false, true};
    std::vector<CNetworkRecord> walk;
    m_log.ForEachRecord([&](const CNetworkRecord& r) { walk.push_back(r); });

    std::vector<std::pair<int32_t, double>> expected;
    for (size_t i = 0; i < walk.size(); ++i) {
        if (!CExportRules::PassesExportFilter(walk[i], options))
            continue;
        uint32_t m = 0, k = 0;
        // Runs over the whole walk and not only the exported records, so filtered ones widen the
        // spread too. NaN equals nothing, so a record with one matches no other.
        for (size_t j = 0; j < walk.size(); ++j) {
            if (walk[j].latitude == walk[i].latitude && walk[j].longitude == walk[i].longitude) {
                ++m;
                k += j < i ? 1 : 0;
            }
        }
        // Centres the group on the true latitude: with three records at one spot the shifts are
        // +2, 0 and -2 steps.
        expected.emplace_back(walk[i].id,
                              walk[i].latitude + kWaypointShiftStep * (m - 1.0) - 2.0 * kWaypointShiftStep * k);
    }
    std::vector<std::pair<int32_t, double>> got;
    CExportRules(m_log, options, kWaypointShiftStep).ForEachExported([&](const CNetworkRecord& r, double latitude) {
        got.emplace_back(r.id, latitude);
    });
    // Compares doubles exactly, so the one-pass code must round just as this formula does.
    EXPECT_EQ(got, expected);
    // Two empty lists would be equal as well.
    EXPECT_FALSE(got.empty());
}

// These are 7e-6 and 1.5e-5 rounded to float and then widened. Plain double constants would shift
// the latitudes by slightly different amounts.
TEST_F(CExportRulesTest, StepsAreSinglePrecisionConstants)
{
    EXPECT_EQ(kKmlShiftStep, 7.000000096013537e-06);
    EXPECT_EQ(kWaypointShiftStep, 1.4999999621068127e-05);
}

} // namespace
