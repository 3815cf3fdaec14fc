/*
 * Drives the network log with scripted scans and checks the records, positions, sounds and row
 * order that come out. A test sets the GPS fix and the settings first, then calls Merge, because a
 * scan is judged against the state in force at that moment. Ids count up from 0 in order of first
 * sighting, so the tests look records up by the position of an entry in the scans. Rows are
 * readable only through a display order, which has to be rebuilt after merging and before GetRow.
 */
#include "NetworkLogFixture.h"

#include <vector>

namespace {

constexpr uint64_t kMacA = 0x001122334455;
constexpr uint64_t kMacB = 0x001122334466;

class CNetworkLogTest : public NetworkLogFixture {
protected:
    // Rebuilds the display order, then reads rows from 0 until GetRow misses. The number of rows
    // read must equal the count that RebuildDisplayOrder reported, so every caller also checks
    // that the two agree. activeCount may be null when the caller needs only the ids.
    std::vector<int32_t> DisplayedIds(int* activeCount = nullptr)
    {
        int rows = 0;
        int active = 0;
        m_log.RebuildDisplayOrder(&rows, &active);
        if (activeCount)
            *activeCount = active;
        std::vector<int32_t> ids;
        CNetworkRecord r;
        for (int row = 0; m_log.GetRow(row, &r); ++row)
            ids.push_back(r.id);
        EXPECT_EQ(static_cast<int>(ids.size()), rows);
        return ids;
    }
};

TEST_F(CNetworkLogTest, FirstSightingTakesTheScanAndTheFreshFix)
{
    SetFix(47.5, 19.25, 2.7f);
    const double now = OleDate(2009, 3, 1, 14, 5, 9);
    Merge({Entry(kMacA, u"Home", -61, 6, 1, 11), Entry(kMacB, u"Cafe", -70)});

    CNetworkRecord a = ById(0);
    EXPECT_EQ(WString(a.ssid), u"Home");
    EXPECT_EQ(a.rssi, -61);
    EXPECT_EQ(a.bestRssi, -61);
    EXPECT_EQ(a.worstRssi, -61);
    EXPECT_EQ(a.channel, 11u);
    EXPECT_EQ(a.security, 6u);
    EXPECT_TRUE(a.active);
    EXPECT_EQ(a.firstSeen, now);
    EXPECT_EQ(a.lastSeen, now);
    // 47.5 and 19.25 are exact in binary, so plain equality works without a tolerance.
    EXPECT_EQ(a.latitude, 47.5);
    EXPECT_EQ(a.longitude, 19.25);
    EXPECT_EQ(a.hdop, 2); // truncated, not rounded
    EXPECT_EQ(a.positionAgeAtBest, 0u);
    // The last byte of kMacB lands in the last array element, which pins the byte order of the
    // stored address.
    EXPECT_EQ(ById(1).bssid[5], 0x66);
    EXPECT_EQ(m_log.NextId(), 2);
}

// The second sighting ties at -60 from a different place, and the third is weaker. Best signal,
// latitude and hdop must stay with the first scan, while name, channel, current and worst signal
// follow the latest one.
TEST_F(CNetworkLogTest, WeakerOrEqualSightingKeepsTheBestSignalAndItsPosition)
{
    SetFix(47.5, 19.25, 2.0f);
    Merge({Entry(kMacA, u"Home", -60)});
    SetFix(48.0, 20.0, 3.0f);
    Merge({Entry(kMacA, u"Renamed", -60)});
    Merge({Entry(kMacA, u"Renamed", -75, 0, 1, 3)});

    CNetworkRecord a = ById(0);
    EXPECT_EQ(a.bestRssi, -60);
    EXPECT_EQ(a.latitude, 47.5);
    EXPECT_EQ(a.hdop, 2);
    EXPECT_EQ(a.rssi, -75);
    EXPECT_EQ(a.worstRssi, -75);
    EXPECT_EQ(a.channel, 3u);
    EXPECT_EQ(WString(a.ssid), u"Renamed");
    // The first merge is stamped 14:05:09 and the third 14:05:11, so each merge here accounts for
    // one second.
    EXPECT_EQ(a.lastSeen, OleDate(2009, 3, 1, 14, 5, 11));
    EXPECT_EQ(a.firstSeen, OleDate(2009, 3, 1, 14, 5, 9));
}

// Having a position outweighs signal strength: the -50 reading has no place attached, so the -80
// reading with a fix replaces it as the best, and bestRssi drops to -80.
TEST_F(CNetworkLogTest, RecordWithoutPositionTakesTheFirstFixEvenAtAWeakerSignal)
{
    LoseFix();
    Merge({Entry(kMacA, u"Home", -50)});
    EXPECT_EQ(ById(0).latitude, 0.0);
    SetFix(47.5, 19.25, 2.0f);
    Merge({Entry(kMacA, u"Home", -80)});

    CNetworkRecord a = ById(0);
    EXPECT_EQ(a.bestRssi, -80);
    EXPECT_EQ(a.latitude, 47.5);
    EXPECT_EQ(a.longitude, 19.25);
}

TEST_F(CNetworkLogTest, MacAddressesWithEqualHashesAreSeparateRecords)
{
    // 0x00 * 33 + 0x21 and 0x01 * 33 + 0x00 are both 33.
    Merge({Entry(0xaabbccdd0021, u"one", -60), Entry(0xaabbccdd0100, u"two", -61)});
    // Only the second address is seen again. If a lookup matched on the hash alone, -55 would end
    // up in record 0.
    Merge({Entry(0xaabbccdd0100, u"two", -55)});

    EXPECT_EQ(m_log.RecordCount(), 2u);
    EXPECT_EQ(ById(0).bestRssi, -60);
    EXPECT_EQ(ById(1).bestRssi, -55);
}

TEST_F(CNetworkLogTest, WithTheGpsOffNothingIsPolledAndBothAgesGrowByScanSpeed)
{
    theSettings.SetInt(GpsOff, 1);
    theSettings.SetInt(ScanSpeed, 2);
    SetFix(47.5, 19.25, 2.0f);
    // What the receiver delivered before the GPS was switched off.
    theGps.current.dblLatitude = 46.0;
    theGps.current.flHorizontalDilutionOfPrecision = 1.0f;
    theGps.previous.dblLatitude = 45.0;
    theGps.previous.flHorizontalDilutionOfPrecision = 1.0f;

    std::vector<uint32_t> ages;
    // Each reading is stronger than the one before, so each scan becomes the new best and stores
    // the ages again. With a scan speed of 2 they go 2, 4, 6.
    for (int32_t rssi : {-80, -70, -60}) {
        Merge({Entry(kMacA, u"Home", rssi)});
        ages.push_back(ById(0).positionAgeAtBest);
        EXPECT_EQ(ById(0).hdopAgeAtBest, ages.back());
    }
    EXPECT_EQ(ages, (std::vector<uint32_t>{2, 4, 6}));
    EXPECT_EQ(ById(0).latitude, 0.0);
    // Still 46.0 and not the 47.5 offered by SetFix, which shows that no poll overwrote the
    // receiver's data.
    EXPECT_EQ(theGps.current.dblLatitude, 46.0);
}

// A network heard while the fix is lost stays pending, with a non-zero position age and latitude
// 0, until the next fix arrives. It is then placed by its share of the elapsed scans.
TEST_F(CNetworkLogTest, BestSignalBetweenFixesIsPlacedInProportionOnTheLineBetweenThem)
{
    SetFix(10.0, 20.0, 1.0f);
    Merge({}); // k - 1: an earlier fix, so that "previous" holds one at k + 1
    SetFix(40.0, 80.0, 2.0f);
    Merge({}); // k
    LoseFix();
    Merge({Entry(kMacA, u"between", -60)}); // k + 1
    EXPECT_EQ(ById(0).positionAgeAtBest, 1u);
    EXPECT_EQ(ById(0).latitude, 0.0);
    Merge({}); // k + 2
    Merge({}); // k + 3
    SetFix(44.0, 100.0, 6.0f);
    Merge({Entry(kMacB, u"at the fix", -60)}); // k + 4

    CNetworkRecord between = ById(0);
    // One of four scans after the fix at k gives a quarter of the way: 40 + 4/4 = 41, 80 + 20/4 =
    // 85, and hdop 2 + 4/4 = 3.
    EXPECT_DOUBLE_EQ(between.latitude, 41.0);
    EXPECT_DOUBLE_EQ(between.longitude, 85.0);
    EXPECT_EQ(between.hdop, 3);
    EXPECT_EQ(between.positionAgeAtBest, 0u);
    EXPECT_EQ(between.hdopAgeAtBest, 0u);
    CNetworkRecord atFix = ById(1);
    EXPECT_EQ(atFix.latitude, 44.0);
    EXPECT_EQ(atFix.longitude, 100.0);
    EXPECT_EQ(atFix.hdop, 6);
}

// Switching the GPS off breaks the line between the old and the new fix. The pending network takes
// the new fix as it is, 44 and 100, instead of a point a third of the way from 40 and 80.
TEST_F(CNetworkLogTest, PendingNetworksArePlacedAtTheFixAfterTheGpsIsSwitchedOffAndOn)
{
    SetFix(10.0, 20.0, 1.0f);
    Merge({});
    SetFix(40.0, 80.0, 2.0f);
    Merge({});
    LoseFix();
    Merge({Entry(kMacA, u"pending", -60)});
    ASSERT_EQ(ById(0).positionAgeAtBest, 1u);
    theGps.SetGpsOff(true);
    Merge({});
    theGps.SetGpsOff(false);
    SetFix(44.0, 100.0, 6.0f);
    Merge({});

    CNetworkRecord placed = ById(0);
    EXPECT_EQ(placed.latitude, 44.0);
    EXPECT_EQ(placed.longitude, 100.0);
    EXPECT_EQ(placed.positionAgeAtBest, 0u);
}

// One row of the chime rule. In these cases security 0 is an open network, mode 1 an access point
// and mode 0 a peer.
struct SoundCase {
    const char* name;
    uint32_t security;
    uint32_t mode;
    int32_t hidePeer;
    int32_t soundOff;
    bool plays;
};

class CNetworkLogSound : public CNetworkLogTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(CNetworkLogSound, OnlyANewOpenNetworkThatIsShownPlaysTheChime)
{
    const SoundCase& c = GetParam();
    theSettings.SetInt(HidePeer, c.hidePeer);
    theSettings.SetInt(SoundOff, c.soundOff);
    Merge({Entry(kMacA, u"net", -60, c.security, c.mode)});
    // An assertion that stops the test, since the next check indexes the first sound.
    ASSERT_EQ(m_sound.Sounds().size(), c.plays ? 1u : 0u);
    if (c.plays) {
        EXPECT_EQ(m_sound.Sounds()[0].wave.size(), FindResourceBytes(ResourceType::Wave, 157).size());
    }
    Merge({Entry(kMacA, u"net", -40, c.security, c.mode)});
    EXPECT_EQ(m_sound.Sounds().size(), c.plays ? 1u : 0u) << "a known network never plays";
}

// The lambda turns each case's name into the test name suffix, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Rule, CNetworkLogSound,
                         ::testing::Values(SoundCase{"OpenAccessPoint", 0, 1, 0, 0, true},
                                           SoundCase{"Wep", 1, 1, 0, 0, false}, SoundCase{"Wpa2", 6, 1, 0, 0, false},
                                           SoundCase{"OpenPeerShown", 0, 0, 0, 0, true},
                                           SoundCase{"OpenPeerHidden", 0, 0, 1, 0, false},
                                           SoundCase{"OpenAccessPointPeersHidden", 0, 1, 1, 0, true},
                                           SoundCase{"SoundOff", 0, 1, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CNetworkLogTest, ChimeIsAShortMonoEightBitWave)
{
    auto wave = FindResourceBytes(ResourceType::Wave, IDR_WAVE_NEW_OPEN_NETWORK);
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(wave[22], 1); // mono
    // The sample rate is stored low byte first: 0x11 and 0x2B make 0x2B11, which is 11025.
    EXPECT_EQ(wave[24] | wave[25] << 8, 11025);
    EXPECT_EQ(wave[34], 8); // bits per sample
    // After the 44 header bytes, one byte is one sample, so bytes divided by the rate give
    // seconds. About 13781 data bytes make 1.25 s.
    EXPECT_NEAR((wave.size() - 44) / 11025.0, 1.25, 0.01);
}

TEST_F(CNetworkLogTest, WalkOrderIsBucketByIdThenNewestFirst)
{
    // Ids 0..15 and 272..287 share bucket 0, 16..31 are bucket 1, 288..299 bucket 1 as well.
    std::vector<ScanEntry> entries;
    for (uint64_t i = 0; i < 300; ++i)
        entries.push_back(Entry(0x020000000000 + i, u"n", -60));
    for (size_t i = 0; i < entries.size(); i += 100)
        m_log.MergeScan(entries.data() + i, 100);

    std::vector<int32_t> walk;
    m_log.ForEachRecord([&](const CNetworkRecord& r) { walk.push_back(r.id); });
    ASSERT_EQ(walk.size(), 300u);
    std::vector<int32_t> expected;
    // Builds the expected walk from the rule itself: buckets 0 to 16 in turn, and within each the
    // ids from high to low. Id 287 comes first because 287 >> 4 is 17, and 17 % 17 is 0.
    for (int32_t bucket = 0; bucket < 17; ++bucket)
        for (int32_t id = 299; id >= 0; --id)
            if ((static_cast<uint32_t>(id) >> 4) % 17 == static_cast<uint32_t>(bucket))
                expected.push_back(id);
    EXPECT_EQ(walk, expected);
    EXPECT_EQ(std::vector<int32_t>(walk.begin(), walk.begin() + 3), (std::vector<int32_t>{287, 286, 285}));
}

TEST_F(CNetworkLogTest, DisplayOrderListsActiveNetworksFirstThenTheRestInWalkOrder)
{
    Merge({Entry(1, u"a", -60), Entry(2, u"b", -60), Entry(3, u"c", -60)});
    // Only id 1 is in the latest scan, so it leads. Ids 2 and 0 become inactive and follow, newest
    // first.
    Merge({Entry(2, u"b", -60)});
    int active = 0;
    EXPECT_EQ(DisplayedIds(&active), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(active, 1);
}

struct HideCase {
    const char* name;
    int32_t hideWep;
    int32_t hidePeer;
    std::vector<int32_t> ids;
    int active;
};

class CNetworkLogHide : public CNetworkLogTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(CNetworkLogHide, FiltersCountOnlyTheNetworksShown)
{
    // ids: 0 open AP, 1 WEP AP, 2 WPA AP, 3 open peer, 4 WPA2 AP, 5 open AP with mode 2; 4 and 5 inactive
    Merge({Entry(14, u"", -60, 0, 1), Entry(15, u"", -60, 1, 1), Entry(16, u"", -60, 3, 1), Entry(17, u"", -60, 0, 0),
           Entry(18, u"", -60, 6, 1), Entry(19, u"", -60, 0, 2)});
    // Repeats the first four entries without the last two, which leaves ids 4 and 5 inactive.
    Merge({Entry(14, u"", -60, 0, 1), Entry(15, u"", -60, 1, 1), Entry(16, u"", -60, 3, 1), Entry(17, u"", -60, 0, 0)});
    const HideCase& c = GetParam();
    theSettings.SetInt(HideWEP, c.hideWep);
    theSettings.SetInt(HidePeer, c.hidePeer);
    int active = 0;
    EXPECT_EQ(DisplayedIds(&active), c.ids);
    EXPECT_EQ(active, c.active);
}

// Hiding WEP drops every non-zero security, ids 1, 2 and 4. Hiding peers drops every mode other
// than 1, ids 3 and 5. The active count shrinks with the filter, so with both set only id 0
// remains and counts as 1.
INSTANTIATE_TEST_SUITE_P(Filters, CNetworkLogHide,
                         ::testing::Values(HideCase{"None", 0, 0, {3, 2, 1, 0, 5, 4}, 4},
                                           HideCase{"SecuredHidesEverySecurity", 1, 0, {3, 0, 5}, 2},
                                           HideCase{"PeersHideAllButInfrastructure", 0, 1, {2, 1, 0, 4}, 3},
                                           HideCase{"Both", 1, 1, {0}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CNetworkLogTest, RowsOutsideTheDisplayOrderAreMisses)
{
    Merge({Entry(1, u"a", -60), Entry(2, u"b", -60)});
    int rows = 0, active = 0;
    m_log.RebuildDisplayOrder(&rows, &active);
    CNetworkRecord untouched;
    // A marker value: a miss must leave the caller's record as it was.
    untouched.id = 77;
    CNetworkRecord r = untouched;
    EXPECT_TRUE(m_log.GetRow(rows - 1, &r));
    r = untouched;
    EXPECT_FALSE(m_log.GetRow(rows, &r));
    EXPECT_FALSE(m_log.GetRow(-1, &r));
    EXPECT_FALSE(m_log.GetById(2, &r));
    EXPECT_EQ(r.id, 77);
}

TEST_F(CNetworkLogTest, ClearStartsTheIdsAgainAndEmptiesTheDisplay)
{
    Merge({Entry(1, u"a", -60), Entry(2, u"b", -60)});
    int rows = 0, active = 0;
    m_log.RebuildDisplayOrder(&rows, &active);
    m_log.Clear();
    CNetworkRecord r;
    EXPECT_FALSE(m_log.GetRow(0, &r));
    EXPECT_FALSE(m_log.GetById(0, &r));
    Merge({Entry(2, u"b", -60)});
    // Address 2 had id 1 before the clear and gets id 0 now, so numbering restarted.
    EXPECT_EQ(ById(0).bssid[5], 2);
    EXPECT_EQ(m_log.RecordCount(), 1u);
}

TEST_F(CNetworkLogTest, FullLengthNameWithoutTerminatorIsKeptWhole)
{
    const std::u16string name = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ASSERT_EQ(name.size(), 32u);
    Merge({Entry(kMacA, name, -60)});
    CNetworkRecord a = ById(0);
    EXPECT_EQ(WString(a.ssid), name);
    // A shorter name over a full 32-unit one must not leave old letters behind it.
    Merge({Entry(kMacA, u"short", -60)});
    EXPECT_EQ(WStrFromBuffer(ById(0).ssid, RECORD_SSID_UNITS), u"short");
}

} // namespace
