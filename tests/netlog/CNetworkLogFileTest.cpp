/*
 * Checks the binary log file from both sides: how a log is encoded, saved and autosaved, and what
 * loading or merging does with whole, cut, repeated and absurd input. Most tests build a file,
 * either by saving a log or by joining Header() and Encoded() records by hand, and then load it
 * into a fresh CNetworkLog or merge it into m_log. Loading takes the ids from the file and keeps
 * the first of any repeats; merging matches by address, keeps the log's ids and lets the stronger
 * best signal win. Save order is walk order, so equal saved bytes mean equal logs in content and
 * order.
 */
#include "AllocationProbe.h"
#include "NetworkLogFixture.h"
#include "netlog/CAutosave.h"
#include "netlog/CLogFileReader.h"
#include "netlog/LogFileFormat.h"
#include "platform/base/LittleEndian.h"

#include <csignal>
#include <set>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace std::string_literals;

// Leaves out active, although it has a byte in the file, because loading clears it. The two age
// counters are left out as well, since a loaded record starts with them at 0. The doubles are
// compared exactly: they are stored bit for bit, so any difference is an error.
bool SameStoredFields(const CNetworkRecord& a, const CNetworkRecord& b)
{
    return std::equal(a.bssid, a.bssid + 6, b.bssid) && std::equal(a.ssid, a.ssid + RECORD_SSID_UNITS, b.ssid) &&
           a.rssi == b.rssi && a.channel == b.channel && a.infrastructureMode == b.infrastructureMode &&
           a.security == b.security && a.id == b.id && a.firstSeen == b.firstSeen && a.lastSeen == b.lastSeen &&
           a.bestRssi == b.bestRssi && a.worstRssi == b.worstRssi && a.latitude == b.latitude &&
           a.longitude == b.longitude && a.hdop == b.hdop;
}

// The count is written as given and need not match what follows, which lets the tests build files
// whose header lies.
std::string Header(int32_t count)
{
    uint8_t bytes[LogFile::kHeaderSize];
    LogFile::EncodeHeader(count, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof(bytes));
}

// Gives exactly the bytes one record takes in a file. Joined after Header(), they make files that
// a save would not produce, such as ones with repeated ids.
std::string Encoded(const CNetworkRecord& r)
{
    uint8_t bytes[LogFile::kRecordSize];
    LogFile::EncodeRecord(r, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof(bytes));
}

class CNetworkLogFileTest : public NetworkLogFixture {
protected:
    // Three records with every field distinct, one with a full 32-character name, one active and with
    // pending interpolations.
    void FillFixture(CNetworkLog* log)
    {
        CNetworkRecord a = Record(0, 0x001122334455, u"Home", 6, -55, 47.4979, 19.0402);
        // These three values must not survive a save and a load. Setting them away from false and
        // 0 makes the checks after loading mean something.
        a.active = true;
        a.positionAgeAtBest = 3;
        a.hdopAgeAtBest = 2;
        CNetworkRecord b = Record(1, 0x00aabbccddee, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 0, -71, -33.5, -70.25);
        // No position and a name outside ASCII, to show that 0, 0 is stored like any other
        // position and that names keep their UTF-16 units.
        CNetworkRecord c = Record(2, 0x0a0b0c0d0e0f, u"Caf\u00e9 \u263a", 1, -90, 0.0, 0.0);
        for (const CNetworkRecord& r : {a, b, c})
            ASSERT_TRUE(log->InsertRecord(r));
    }

    std::string SaveToString(const CNetworkLog& log)
    {
        std::ostringstream out;
        log.WriteLogFile(out);
        return out.str();
    }
};

TEST_F(CNetworkLogFileTest, RecordBytesFollowTheLayoutFieldByField)
{
    // Every field gets bytes of its own, so a swapped field or a reversed byte order shows at
    // once. The id 0x01020304 must appear as 04 03 02 01, while the address keeps its order from
    // a1 to a6.
    CNetworkRecord r = Record(0x01020304, 0xa1a2a3a4a5a6, u"Az", 0x11121314, -2, 1.0, -2.0);
    r.active = true;
    r.firstSeen = 2.0;
    r.lastSeen = 0.5;
    r.worstRssi = 0x7f000001;
    r.hdop = 0x21222324;
    r.rssi = 0x31323334;
    r.channel = 0x41424344;
    r.infrastructureMode = 0x51525354;
    const std::string bytes = Encoded(r);
    // 4 for the id, 1 for active, 16 for the two times, 8 for best and worst signal, 16 for the
    // position, 4 for hdop, 6 for the address, 64 for the name and 16 for the last four numbers
    // make 135.
    ASSERT_EQ(bytes.size(), 135u);
    const std::string expected = "\x04\x03\x02\x01"s + "\x01"s + "\0\0\0\0\0\0\0\x40"s + "\0\0\0\0\0\0\xe0\x3f"s +
                                 "\xfe\xff\xff\xff"s + "\x01\0\0\x7f"s + "\0\0\0\0\0\0\xf0\x3f"s +
                                 "\0\0\0\0\0\0\0\xc0"s + "\x24\x23\x22\x21"s + "\xa1\xa2\xa3\xa4\xa5\xa6"s + "A\0z\0"s +
                                 std::string(60, '\0') + "\x34\x33\x32\x31"s + "\x44\x43\x42\x41"s +
                                 "\x54\x53\x52\x51"s + "\x14\x13\x12\x11"s;
    EXPECT_EQ(bytes, expected);
}

TEST_F(CNetworkLogFileTest, SaveThenLoadRestoresEveryStoredField)
{
    FillFixture(&m_log);
    const std::string path = (m_dir / "log.qdl").string();
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(path), 1, true, false, true, true, true));
    const std::string bytes = ReadBytes(path);
    // The 9 header bytes are the 5 bytes of the magic and the 4 bytes of the count. With three
    // records of 135 bytes the file is 414 bytes long.
    ASSERT_EQ(bytes.size(), 9u + 3 * 135);
    EXPECT_EQ(bytes.substr(0, 9), Header(3));

    CNetworkLog loaded;
    LogReadReport report = loaded.LoadFile(Utf8ToWide(path));
    EXPECT_EQ(report.status, LogReadStatus::Read);
    EXPECT_EQ(report.recordsAdded, 3u);
    // The next id is one above the highest id loaded, so records added after a load cannot collide
    // with those from the file.
    EXPECT_EQ(loaded.NextId(), 3);
    for (int32_t id = 0; id < 3; ++id) {
        CNetworkRecord before = ById(id);
        CNetworkRecord after;
        ASSERT_TRUE(loaded.GetById(id, &after));
        EXPECT_TRUE(SameStoredFields(before, after)) << "record " << id;
        EXPECT_FALSE(after.active);
        EXPECT_EQ(after.positionAgeAtBest, 0u);
        EXPECT_EQ(after.hdopAgeAtBest, 0u);
    }
}

TEST_F(CNetworkLogFileTest, WrongMagicInAnyByteLoadsNothing)
{
    FillFixture(&m_log);
    const std::string good = SaveToString(m_log);
    for (size_t i = 0; i < 5; ++i) {
        std::string bad = good;
        // Changes a single bit in one of the five magic bytes. For the letters this swaps the
        // case, so a magic that matches except for case is refused too.
        bad[i] ^= 0x20;
        WriteBytes(m_dir / "bad.qdl", bad);
        CNetworkLog loaded;
        EXPECT_EQ(loaded.LoadFile(PathOf("bad.qdl")).status, LogReadStatus::NotLog) << "byte " << i;
        EXPECT_EQ(loaded.RecordCount(), 0u);
    }
}

TEST_F(CNetworkLogFileTest, ExtensionsMatchInAnyCase)
{
    FillFixture(&m_log);
    EXPECT_TRUE(m_log.SaveOrExport(PathOf("LOG.QDL"), 1, true, false, true, true, true));
    EXPECT_TRUE(m_log.SaveOrExport(PathOf("DRIVE.Kml"), 2, true, false, true, true, true));
    EXPECT_TRUE(ReadBytes(m_dir / "DRIVE.Kml").starts_with("<?xml"));
    EXPECT_TRUE(m_log.SaveOrExport(PathOf("KISMET.CSV"), 5, true, false, true, true, true));
    EXPECT_TRUE(ReadBytes(m_dir / "KISMET.CSV").starts_with("Network;"));
    CNetworkLog loaded;
    EXPECT_EQ(loaded.LoadFile(PathOf("LOG.QDL")).status, LogReadStatus::Read);
    EXPECT_EQ(loaded.RecordCount(), m_log.RecordCount());
    // Loading and merging must accept the upper-case extension as well. The merge meets the
    // records it already holds, so the count stays the same.
    EXPECT_EQ(loaded.MergeFile(PathOf("LOG.QDL")).status, LogReadStatus::Read);
    EXPECT_EQ(loaded.RecordCount(), m_log.RecordCount());
}

TEST_F(CNetworkLogFileTest, SavingAnEmptyLogLeavesTheFileUntouched)
{
    WriteBytes(m_dir / "keep.qdl", "previous");
    // With no records there is nothing to save, and the call must fail before it touches the
    // existing file.
    EXPECT_FALSE(m_log.SaveOrExport(PathOf("keep.qdl"), 1, true, false, true, true, true));
    EXPECT_EQ(ReadBytes(m_dir / "keep.qdl"), "previous");
}

TEST_F(CNetworkLogFileTest, SaveThatFailsPartWayKeepsThePreviousFile)
{
    // 200 records make 9 + 200 * 135 = 27009 bytes, well past the limit of 4096 set below, so the
    // save is sure to be stopped part way.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(m_log.InsertRecord(Record(i, 0x100000 + i, u"n", 0, -60, 1.0, 1.0)));
    WriteBytes(m_dir / "keep.qdl", "previous");
    // The disk fills up after 4 KiB: every write past it fails.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is kept so it can be put back. Only the soft limit is lowered, because a
    // process may raise that again up to the hard one.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    // Past this limit the system sends SIGXFSZ, which ends the process by default. It is ignored
    // above so that the write returns an error the save can handle.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = m_log.SaveOrExport(PathOf("keep.qdl"), 1, true, false, true, true, true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal are restored before any check runs, so that a failing check can
    // write its report and the tests that follow are not affected.
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(m_dir / "keep.qdl"), "previous");
    // The old content alone would not show whether a half-written temporary file was left next to
    // it, so the files in the folder are counted.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "the temporary file is removed";
}

TEST_F(CNetworkLogFileTest, TruncatedFileKeepsTheCompleteRecords)
{
    FillFixture(&m_log);
    const std::string whole = SaveToString(m_log);
    // The file holds ids 2, 1, 0 in walk order; new ids continue above the highest one kept.
    struct Cut {
        size_t length;
        uint32_t records;
        LogReadStatus status;
        int32_t nextId;
    };
    // A file that ends inside the header, at 5 or 7 bytes, counts as an empty log and not as a cut
    // one. From 9 bytes on the header promises three records, so fewer is Truncated. A record one
    // byte short, at 9 + 134, is dropped whole. With one record kept the next id is already 3,
    // because id 2 comes first in the file.
    for (Cut cut :
         {Cut{5, 0, LogReadStatus::Read, 0}, Cut{7, 0, LogReadStatus::Read, 0}, Cut{9, 0, LogReadStatus::Truncated, 0},
          Cut{9 + 134, 0, LogReadStatus::Truncated, 0}, Cut{9 + 135, 1, LogReadStatus::Truncated, 3},
          Cut{9 + 2 * 135 + 100, 2, LogReadStatus::Truncated, 3}, Cut{whole.size(), 3, LogReadStatus::Read, 3}}) {
        WriteBytes(m_dir / "cut.qdl", whole.substr(0, cut.length));
        CNetworkLog loaded;
        LogReadReport report = loaded.LoadFile(PathOf("cut.qdl"));
        EXPECT_EQ(report.status, cut.status) << cut.length << " bytes";
        EXPECT_EQ(loaded.RecordCount(), cut.records) << cut.length << " bytes";
        EXPECT_EQ(loaded.NextId(), cut.nextId) << cut.length << " bytes";
    }
}

TEST_F(CNetworkLogFileTest, HostileCountsAllocateNothingAndReadNothingMissing)
{
    struct Case {
        const char* name;
        int32_t count;
        size_t records;
        size_t loaded;
    };
    // Taken at its word, the huge count would ask for 2147483647 * 135 bytes, about 290 GB, so
    // room may only be made for what the file really holds. A negative count loads nothing even
    // with two records present, and a count of 1 stops after the first of two.
    for (Case c : {Case{"HugeCountOnAHeader", 0x7fffffff, 0, 0}, Case{"HugeCountOnTwoRecords", 0x7fffffff, 2, 2},
                   Case{"NegativeCount", -5, 2, 0}, Case{"FewerThanPresent", 1, 2, 1}}) {
        std::string bytes = Header(c.count);
        for (size_t i = 0; i < c.records; ++i)
            bytes += Encoded(Record(static_cast<int32_t>(i), 0x5000 + i, u"x", 0, -60, 1.0, 1.0));
        WriteBytes(m_dir / "hostile.qdl", bytes);
        CNetworkLog loaded;
        // Reset right before the load, so that the building of the test file is not measured.
        ResetLargestAllocation();
        loaded.LoadFile(PathOf("hostile.qdl"));
        EXPECT_LT(LargestAllocation(), 4u << 20) << c.name;
        EXPECT_EQ(loaded.RecordCount(), c.loaded) << c.name;
        // The merge must obey the same limits: with a count of 1 it may not add the second record
        // that the load left out.
        loaded.MergeFile(PathOf("hostile.qdl"));
        EXPECT_EQ(loaded.RecordCount(), c.loaded) << c.name << ": merging the same file adds nothing";
    }
}

TEST_F(CNetworkLogFileTest, MergingRecordsTheLogHoldsMakesNoRoomForThem)
{
    // The file holds 20000 * 135 = 2700000 bytes, almost five times the bound of 4096 * 135 =
    // 552960 checked below, so making room for all its records would show clearly.
    constexpr int32_t kCount = 20000;
    for (int32_t id = 0; id < kCount; ++id)
        ASSERT_TRUE(m_log.InsertRecord(Record(id, 0x5000 + id, u"x", 0, -60, 1.0, 1.0)));
    ASSERT_TRUE(m_log.SaveOrExport(PathOf("known.qdl"), 1, true, false, true, true, true));
    CNetworkLog merged;
    merged.LoadFile(PathOf("known.qdl"));
    ResetLargestAllocation();
    EXPECT_EQ(merged.MergeFile(PathOf("known.qdl")).recordsAdded, 0u);
    // No room is made for records that all match: what the merge allocates through malloc (the lookups
    // of its chunk of records) stays below the reader's block buffer. The chunk itself, like the log's
    // blocks, is mapped straight from the system and read through once.
    EXPECT_LE(LargestAllocation(), size_t(4096) * LogFile::kRecordSize);
}

TEST_F(CNetworkLogFileTest, ASmallSaveOrExportTakesASmallWriteBuffer)
{
    FillFixture(&m_log);
    // The extension picks the format, so small.kml is written as KML although the filter index is
    // 1 for both. The log file has only 414 bytes, and a write buffer of fixed large size would
    // break the 16 KiB limit.
    for (const char* name : {"small.qdl", "small.kml"}) {
        ResetLargestAllocation();
        ASSERT_TRUE(m_log.SaveOrExport(PathOf(name), 1, true, false, true, true, true)) << name;
        EXPECT_LT(LargestAllocation(), size_t(16) << 10) << name;
    }
}

TEST_F(CNetworkLogFileTest, RepeatedIdOrMacInAFileKeepsTheFirstRecord)
{
    // The second record repeats id 0 and the third repeats address A, so both are skipped and ids
    // 0 and 7 remain. The gap between them is kept, and the next id is 8, not 2.
    std::string bytes = Header(4);
    bytes += Encoded(Record(0, 0xA, u"first", 0, -60, 1.0, 1.0));
    bytes += Encoded(Record(0, 0xB, u"same id", 0, -50, 1.0, 1.0));
    bytes += Encoded(Record(1, 0xA, u"same mac", 0, -40, 1.0, 1.0));
    bytes += Encoded(Record(7, 0xC, u"gap", 0, -40, 1.0, 1.0));
    WriteBytes(m_dir / "repeats.qdl", bytes);
    LogReadReport report = m_log.LoadFile(PathOf("repeats.qdl"));
    EXPECT_EQ(report.recordsRead, 4u);
    EXPECT_EQ(report.recordsSkipped, 2u);
    EXPECT_EQ(m_log.RecordCount(), 2u);
    EXPECT_EQ(WString(ById(0).ssid), u"first");
    EXPECT_EQ(m_log.NextId(), 8) << "a new record never takes an id the file used";

    // Both indexes lead to the same record: a sighting of its MAC updates the record of id 0.
    Merge({Entry(0xA, u"seen", -30)});
    EXPECT_EQ(WString(ById(0).ssid), u"seen");
    // Address D is new to the log and takes id 8, one above the highest id loaded.
    Merge({Entry(0xD, u"new", -30)});
    EXPECT_EQ(WString(ById(8).ssid), u"new");
    // A save keeps the header's count truthful: the records that follow.
    std::string saved = SaveToString(m_log);
    // The count is taken from the records now held, ids 0, 7 and 8, and not from the 4 in the file
    // that was loaded.
    EXPECT_EQ(saved.substr(0, 9), Header(3));
    EXPECT_EQ(saved.size(), 9u + 3 * 135);
}

// The ids of a log file's records in file order.
std::vector<int32_t> StoredIds(const std::string& file)
{
    std::vector<int32_t> ids;
    // The condition asks for a whole record at each step, so an incomplete one at the end is never
    // read.
    for (size_t at = LogFile::kHeaderSize; at + LogFile::kRecordSize <= file.size(); at += LogFile::kRecordSize)
        ids.push_back(GetI32LE(reinterpret_cast<const uint8_t*>(file.data()) + at + LogFile::kIdOffset));
    return ids;
}

// Thousands of records: more than the reader holds at once, so records, repeats and the cut fall in
// different reads of the file.
TEST_F(CNetworkLogFileTest, LargeFileLoadsWholeKeepsTheFirstOfRepeatsAndStopsAtItsCut)
{
    constexpr int32_t kRecords = 10000;
    // A step of 7 keeps the addresses distinct and leaves gaps, so an address cannot be mistaken
    // for one derived from a neighbouring id.
    auto mac = [](int32_t id) { return 0x100000 + static_cast<uint64_t>(id) * 7; };
    for (int32_t id = 0; id < kRecords; ++id)
        ASSERT_TRUE(m_log.InsertRecord(
            Record(id, mac(id), u"net " + Utf8ToWide(std::to_string(id)), id % 7, -40 - id % 50, 1.0 + id, -2.0 - id)));
    const std::string saved = SaveToString(m_log);
    const std::vector<int32_t> fileOrder = StoredIds(saved);
    // Takes the first records of the saved order and compares each with the original in m_log.
    // That suits a cut file too, since a cut keeps a leading part of the file. The ASSERTs leave
    // only this lambda, not the test.
    auto expectStoredFields = [&](const CNetworkLog& loaded, size_t records, const char* file) {
        ASSERT_EQ(loaded.RecordCount(), records) << file;
        for (size_t i = 0; i < records; ++i) {
            CNetworkRecord after;
            ASSERT_TRUE(loaded.GetById(fileOrder[i], &after)) << file << ": id " << fileOrder[i];
            EXPECT_TRUE(SameStoredFields(after, ById(fileOrder[i]))) << file << ": id " << fileOrder[i];
        }
    };

    WriteBytes(m_dir / "large.qdl", saved);
    CNetworkLog whole;
    EXPECT_EQ(whole.LoadFile(PathOf("large.qdl")).status, LogReadStatus::Read);
    expectStoredFields(whole, kRecords, "large.qdl");
    // The loaded log finds each address at its own record: a stronger copy of each record replaces it.
    std::string stronger = Header(kRecords);
    // The saved signals lie between -40 and -89, so -30 beats each one. If the address index
    // pointed at a wrong record, some record would be replaced twice and another not at all, and
    // the count below would fall short.
    for (int32_t id = 0; id < kRecords; ++id)
        stronger += Encoded(Record(id, mac(id), u"stronger", 0, -30, 5.0, 5.0));
    WriteBytes(m_dir / "stronger.qdl", stronger);
    CNetworkLog strengthened;
    strengthened.LoadFile(PathOf("large.qdl"));
    EXPECT_EQ(strengthened.MergeFile(PathOf("stronger.qdl")).recordsAdded, 0u);
    size_t replaced = 0;
    strengthened.ForEachRecord([&](const CNetworkRecord& r) { replaced += r.bestRssi == -30 ? 1 : 0; });
    EXPECT_EQ(replaced, size_t(kRecords));

    // One extra record has a used id with a new address, the other a new id with a used address.
    // They come last, far from the records they repeat, so the check must cover everything loaded
    // before and not just the current block.
    WriteBytes(m_dir / "repeats.qdl", Header(kRecords + 2) + saved.substr(LogFile::kHeaderSize) +
                                          Encoded(Record(3, 0xABC, u"same id", 0, -10, 5.0, 5.0)) +
                                          Encoded(Record(kRecords + 5, mac(0), u"same mac", 0, -10, 5.0, 5.0)));
    CNetworkLog repeats;
    LogReadReport report = repeats.LoadFile(PathOf("repeats.qdl"));
    EXPECT_EQ(report.recordsRead, uint32_t(kRecords + 2));
    EXPECT_EQ(report.recordsSkipped, 2u);
    expectStoredFields(repeats, kRecords, "repeats.qdl");
    // The skipped record had id 10005, but it does not raise the next id: only records that were
    // kept count.
    EXPECT_EQ(repeats.NextId(), kRecords);

    const size_t kept = 7000;
    // The 50 extra bytes are the start of record 7001, which must be dropped. The last check looks
    // for exactly that record by its id.
    WriteBytes(m_dir / "cut.qdl", saved.substr(0, LogFile::kHeaderSize + kept * LogFile::kRecordSize + 50));
    CNetworkLog cut;
    EXPECT_EQ(cut.LoadFile(PathOf("cut.qdl")).status, LogReadStatus::Truncated);
    expectStoredFields(cut, kept, "cut.qdl");
    CNetworkRecord missing;
    EXPECT_FALSE(cut.GetById(fileOrder[kept], &missing));
}

TEST_F(CNetworkLogFileTest, IdsFarOutsideTheLogAreFoundAndNewIdsStayAboveThem)
{
    // The ids are neither close together nor all positive, so looking one up cannot rely on using
    // the id as a position in a table that starts at 0. The next id follows the highest,
    // 2000000000, and not the last one read, 3.
    WriteBytes(m_dir / "far.qdl", Header(3) + Encoded(Record(-5, 0xA, u"negative", 0, -60, 1.0, 1.0)) +
                                      Encoded(Record(2000000000, 0xB, u"far", 0, -60, 1.0, 1.0)) +
                                      Encoded(Record(3, 0xC, u"near", 0, -60, 1.0, 1.0)));
    m_log.LoadFile(PathOf("far.qdl"));
    for (int32_t id : {-5, 2000000000, 3})
        EXPECT_EQ(ById(id).id, id);
    Merge({Entry(0xD, u"new", -60)});
    EXPECT_EQ(WString(ById(2000000001).ssid), u"new");
}

TEST_F(CNetworkLogFileTest, IdsAtTheTopAreRenumberedInWalkOrderSoNewNetworksAreLogged)
{
    // Walk order: bucket (id >> 4) % 17, so id 5 (bucket 0) comes before INT32_MAX (bucket 7).
    WriteBytes(m_dir / "top.qdl", Header(2) + Encoded(Record(INT32_MAX, 0xA, u"top", 0, -60, 1.0, 1.0)) +
                                      Encoded(Record(5, 0xB, u"low", 0, -60, 1.0, 1.0)));
    ASSERT_EQ(m_log.LoadFile(PathOf("top.qdl")).status, LogReadStatus::Read);
    EXPECT_EQ(WString(ById(0).ssid), u"low");
    EXPECT_EQ(WString(ById(1).ssid), u"top");
    // Address A must now lead to the record with its new id 1, which shows that the renumbering
    // reached the address index too. The new network then gets id 2.
    Merge({Entry(0xA, u"top", -50), Entry(0xE, u"new", -60)});
    EXPECT_EQ(m_log.RecordCount(), 3u);
    EXPECT_EQ(ById(1).bestRssi, -50);
    EXPECT_EQ(WString(ById(2).ssid), u"new");

    // A merge that brings the top id renumbers before it hands out the next one.
    m_log.Clear();
    Merge({Entry(0xC, u"seen", -60)});
    WriteBytes(m_dir / "one.qdl", Header(2) + Encoded(Record(INT32_MAX - 1, 0xD, u"d", 0, -60, 1.0, 1.0)) +
                                      Encoded(Record(7, 0xF, u"f", 0, -60, 1.0, 1.0)));
    // The log itself now holds the highest possible id, so neither of the file's two networks
    // could get one above it without renumbering.
    ASSERT_TRUE(m_log.InsertRecord(Record(INT32_MAX, 0xA, u"top", 0, -60, 1.0, 1.0)));
    LogReadReport report = m_log.MergeFile(PathOf("one.qdl"));
    EXPECT_EQ(report.recordsAdded, 2u);
    std::set<int32_t> ids;
    m_log.ForEachRecord([&](const CNetworkRecord& r) { ids.insert(r.id); });
    // The set drops repeats, so two records sharing an id would leave fewer than four members.
    EXPECT_EQ(ids, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(CNetworkLogFileTest, MergeKeepsTheBetterRecordUnderTheLogsIdentity)
{
    Merge({Entry(0xA, u"log A", -60, 6, 1, 1), Entry(0xB, u"log B", -60)});
    CNetworkRecord worse = Record(5, 0xB, u"file B", 0, -70, 5.0, 5.0);
    // A tie must not replace anything: only a strictly stronger best signal does.
    CNetworkRecord equal = Record(6, 0xB, u"file B", 0, -60, 5.0, 5.0);
    CNetworkRecord better = Record(7, 0xA, u"file A", 1, -40, 12.5, 13.5);
    better.infrastructureMode = 0;
    // Its id 0 is already taken in the log. A merge ignores the ids in the file, so this record is
    // added under the log's next id, 2.
    CNetworkRecord unknown = Record(0, 0xC, u"file C", 0, -80, 1.0, 2.0);
    WriteBytes(m_dir / "in.qdl", Header(4) + Encoded(worse) + Encoded(equal) + Encoded(better) + Encoded(unknown));
    const CNetworkRecord logB = ById(1);

    LogReadReport report = m_log.MergeFile(PathOf("in.qdl"));
    EXPECT_EQ(report.recordsAdded, 1u);
    EXPECT_TRUE(SameStoredFields(ById(1), logB)) << "equal or weaker best signal changes nothing";

    CNetworkRecord a = ById(0);
    EXPECT_EQ(a.id, 0);
    EXPECT_TRUE(a.active) << "activity stays the log's";
    EXPECT_EQ(a.bssid[5], 0xA);
    // The log keeps its own id, so the expected record is given that id before the comparison; all
    // the other stored fields must have come from the file.
    better.id = 0;
    EXPECT_TRUE(SameStoredFields(a, better));

    CNetworkRecord c = ById(2);
    EXPECT_EQ(WString(c.ssid), u"file C");
    EXPECT_FALSE(c.active);
    EXPECT_EQ(m_log.NextId(), 3);
}

// A MAC address new to the log that the file repeats is added by its first record and merged with the
// records after it, as if they came from another file.
TEST_F(CNetworkLogFileTest, AMergedFileThatRepeatsANewNetworkAddsItOnceAndKeepsItsBestRecord)
{
    Merge({Entry(0xA, u"log A", -60)});
    // The first record is added, the second replaces it because -50 is stronger than -70, and the
    // third changes nothing. The repeats are merged and not refused, so recordsSkipped stays 0,
    // unlike in a load, where repeats are skipped.
    WriteBytes(m_dir / "in.qdl", Header(3) + Encoded(Record(0, 0xD, u"first D", 0, -70, 1.0, 1.0)) +
                                     Encoded(Record(1, 0xD, u"best D", 0, -50, 2.0, 2.0)) +
                                     Encoded(Record(2, 0xD, u"worst D", 0, -90, 3.0, 3.0)));
    LogReadReport report = m_log.MergeFile(PathOf("in.qdl"));
    EXPECT_EQ(report.recordsAdded, 1u);
    EXPECT_EQ(report.recordsSkipped, 0u);
    ASSERT_EQ(m_log.RecordCount(), 2u);
    const CNetworkRecord d = ById(1);
    EXPECT_EQ(WString(d.ssid), u"best D");
    EXPECT_EQ(d.bestRssi, -50);
    EXPECT_EQ(d.latitude, 2.0);
}

// A merge of a large file looks its addresses up all at once and adds its new networks together; the
// log it leaves must be the one that merging the same records one by one leaves, whatever the file holds.
TEST_F(CNetworkLogFileTest, ALargeMergeLeavesTheLogThatMergingRecordByRecordLeaves)
{
    constexpr int32_t kRecords = 12000;
    constexpr auto kChunk = static_cast<int32_t>(CNetworkLog::kMergeChunk);
    // Scatters the addresses so that they do not arrive in sorted order. The product needs 64
    // bits: already at n = 2 it no longer fits 32.
    auto mac = [](int32_t n) { return 0x020000000000ull + static_cast<uint64_t>(n) * 2654435761ull % 0xffffffffffull; };
    struct Case {
        const char* name;
        int32_t firstId;     // the base log's ids run from here
        int32_t fileRecords; // half of kRecords known to the log, the rest new
        int32_t repeated;    // the file's last record repeats the new network of this record, or -1
    };
    // In the third case the log's highest id is INT32_MAX - 101, while the file brings 6000 new
    // networks, so the ids run out during the merge. In the last case the repeat comes more than
    // kChunk records after its first appearance, so the merge must recognise an address it added
    // in an earlier chunk.
    for (const Case& c :
         {Case{"new networks distinct", 0, kRecords, -1}, Case{"a new network repeated", 0, kRecords, kRecords / 2},
          Case{"ids near the top", INT32_MAX - kRecords - 100, kRecords, -1},
          Case{"a new network repeated a chunk later", 0, kChunk + kRecords, kRecords / 2}}) {
        CNetworkLog base;
        for (int32_t n = 0; n < kRecords; ++n)
            ASSERT_TRUE(base.InsertRecord(Record(c.firstId + n, mac(n), u"log", 6, -60, 1.0 + n, 2.0)));
        ASSERT_TRUE(base.SaveOrExport(PathOf("base.qdl"), 1, true, false, true, true, true));

        // Every other known network, with a stronger or a weaker best signal, then new ones.
        std::vector<CNetworkRecord> records;
        for (int32_t n = 0; n < c.fileRecords; ++n) {
            const bool known = n < kRecords / 2;
            // The first 6000 records use the even-numbered addresses of the log, the rest use
            // numbers from 12000 up that it has not seen. The log has -60 everywhere, so even n,
            // with -50, replace a known record and odd n, with -70, do not.
            records.push_back(Record(n, known ? mac(2 * n) : mac(kRecords + n), known ? u"file, known" : u"file, new",
                                     0, n % 2 == 0 ? -50 : -70, 3.0 + n, 4.0));
        }
        if (c.repeated >= 0)
            records.back() = Record(7, mac(kRecords + c.repeated), u"repeat", 0, -20, 9.0, 9.0);
        std::string file = Header(c.fileRecords);
        for (const CNetworkRecord& r : records)
            file += Encoded(r);
        WriteBytes(m_dir / "in.qdl", file);

        CNetworkLog merged, oneByOne;
        ASSERT_EQ(merged.LoadFile(PathOf("base.qdl")).status, LogReadStatus::Read) << c.name;
        ASSERT_EQ(oneByOne.LoadFile(PathOf("base.qdl")).status, LogReadStatus::Read) << c.name;
        const LogReadReport report = merged.MergeFile(PathOf("in.qdl"));
        // The same records go through MergeRecords on an equal log, which gives the result that
        // the merge from the file has to match.
        const LogReadReport expected = oneByOne.MergeRecords(records);
        EXPECT_EQ(report.status, LogReadStatus::Read) << c.name;
        EXPECT_EQ(report.recordsAdded, expected.recordsAdded) << c.name;
        EXPECT_EQ(report.recordsSkipped, 0u) << c.name;
        EXPECT_EQ(merged.NextId(), oneByOne.NextId()) << c.name;
        // Compares the whole saved files, and with them the walk order. EXPECT_TRUE is used so
        // that a difference does not print megabytes of bytes.
        EXPECT_TRUE(SaveToString(merged) == SaveToString(oneByOne)) << c.name;
        // The walk and the lookup by id take different routes to a record. Any record that is
        // walked but not found by its id, or found with other contents, is counted.
        size_t lost = 0;
        merged.ForEachRecord([&](const CNetworkRecord& r) {
            CNetworkRecord found;
            lost += merged.GetById(r.id, &found) && SameStoredFields(found, r) ? 0 : 1;
        });
        EXPECT_EQ(lost, 0u) << c.name << ": records not found by their id";
        // Every address, new or known, is found by the next merge.
        EXPECT_EQ(merged.MergeFile(PathOf("in.qdl")).recordsAdded, 0u) << c.name;
    }
}

TEST_F(CNetworkLogFileTest, MergedSecurityAndTypeDecideTheDisplayFilters)
{
    // Before the merge, the filters set below would show the first network and hide the second.
    // The merge turns this round, so filters working from the old values would show the wrong row.
    Merge({Entry(0xA, u"was open", -60, 0, 1), Entry(0xB, u"was peer", -60, 0, 0)});
    CNetworkRecord nowWep = Record(0, 0xA, u"now WEP", 1, -40, 1.0, 1.0);
    CNetworkRecord nowAccessPoint = Record(1, 0xB, u"now AP", 0, -40, 1.0, 1.0);
    WriteBytes(m_dir / "in.qdl", Header(2) + Encoded(nowWep) + Encoded(nowAccessPoint));
    m_log.MergeFile(PathOf("in.qdl"));
    theSettings.SetInt(HideWEP, 1);
    theSettings.SetInt(HidePeer, 1);
    int rows = 0, active = 0;
    m_log.RebuildDisplayOrder(&rows, &active);
    CNetworkRecord shown;
    ASSERT_EQ(rows, 1);
    ASSERT_TRUE(m_log.GetRow(0, &shown));
    EXPECT_EQ(WString(shown.ssid), u"now AP");
    // The shown row still counts as active, because a merge from a file does not touch the log's
    // activity.
    EXPECT_EQ(active, 1);
}

TEST_F(CNetworkLogFileTest, MergingAFileIntoItselfChangesNothing)
{
    FillFixture(&m_log);
    ASSERT_TRUE(m_log.SaveOrExport(PathOf("self.qdl"), 1, true, false, true, true, true));
    const std::string before = SaveToString(m_log);
    // Each record meets itself with an equal best signal, and a tie changes nothing.
    LogReadReport report = m_log.MergeFile(PathOf("self.qdl"));
    EXPECT_EQ(report.status, LogReadStatus::Read);
    EXPECT_EQ(report.recordsAdded, 0u);
    EXPECT_EQ(SaveToString(m_log), before);
}

TEST_F(CNetworkLogFileTest, OnlyTheFileNamesFinalExtensionChoosesTheOneFileWritten)
{
    FillFixture(&m_log);
    std::filesystem::create_directories(m_dir / "trip.qdl.d");
    std::filesystem::create_directories(m_dir / "maps.kml.d");
    struct Case {
        std::string name;
        int filterIndex;
        std::string start; // of the file written; "" when nothing is
    };
    // The filter index counts only for csv, where 4 and 5 choose between two formats and 2 fits
    // neither. The other extensions win over an index that does not match. An extension in a
    // folder name, or one before the last dot, is ignored, so the last three cases write nothing.
    for (const Case& c : {Case{"x.kml.qdl", 1, "QDL00"}, Case{"trip.qdl.d/drive.kml", 1, "<?xml"},
                          Case{"maps.kml.d/drive.ov2", 2, "\x02"}, Case{"x.kml.csv", 4, "-70.250000, "},
                          Case{"y.kml.csv", 5, "Network;"}, Case{"z.csv", 2, ""}, Case{"trip.qdl.d/drive", 1, ""},
                          Case{"x.qdl.bak", 1, ""}}) {
        const bool written = m_log.SaveOrExport(PathOf(c.name), c.filterIndex, true, false, true, true, true);
        EXPECT_EQ(written, !c.start.empty()) << c.name;
        if (!written) {
            EXPECT_FALSE(std::filesystem::exists(m_dir / c.name)) << c.name;
            continue;
        }
        EXPECT_EQ(ReadBytes(m_dir / c.name).substr(0, c.start.size()), c.start) << c.name;
    }
    // One path, one file: nothing beside the outputs and the two folders.
    size_t entries = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
        entries += entry.is_regular_file() ? 1 : 0;
    // The first five cases each wrote one file, and the refused ones left nothing behind.
    EXPECT_EQ(entries, 5u);
}

TEST_F(CNetworkLogFileTest, AutosavesGoToTheProgramFilesFolder)
{
    SetDataDirOverride(m_dir.string());
    FillFixture(&m_log);
    EXPECT_TRUE(CAutosave::SaveTimed(m_log));
    EXPECT_TRUE(CAutosave::SaveOnExit(m_log));
    // Both autosaves must hold the same bytes as an ordinary save of this log, each in its own
    // file.
    EXPECT_EQ(ReadBytes(m_dir / "autosave-timed.qdl"), SaveToString(m_log));
    EXPECT_EQ(ReadBytes(m_dir / "autosave-onexit.qdl"), SaveToString(m_log));
}

TEST_F(CNetworkLogFileTest, EmptyLogLeavesAnEarlierAutosaveUntouched)
{
    SetDataDirOverride(m_dir.string());
    WriteBytes(m_dir / "autosave-onexit.qdl", "earlier");
    EXPECT_FALSE(CAutosave::SaveOnExit(m_log));
    EXPECT_EQ(ReadBytes(m_dir / "autosave-onexit.qdl"), "earlier");
}

class CTimedAutosave : public CNetworkLogFileTest {
protected:
    // lastAutosaveTick outlives a test, so without this reset a save made by an earlier test would
    // decide when the first one here is due.
    CTimedAutosave() { lastAutosaveTick = 0; }

    // Runs the trigger at the clock's current tick; true when it wrote the file.
    bool TickSaves(CNetworkLog& log)
    {
        // The old file is removed first, so that finding it afterwards proves that this tick wrote
        // it.
        std::filesystem::remove(m_dir / "autosave-timed.qdl");
        CAutosave::SaveTimedIfDue(log);
        return std::filesystem::exists(m_dir / "autosave-timed.qdl");
    }
};

TEST_F(CTimedAutosave, SavesAtMostOnceAMinuteEvenAcrossTheTickWrap)
{
    struct Case {
        const char* name;
        uint32_t startTick;
    };
    // Near the wrap, a sum lastAutosaveTick + 60000 overflows: one start makes it save at every tick,
    // the other would stop it for 49 days.
    for (Case c : {Case{"Ordinary", 100000}, Case{"SumWrapsWhileNowDoesNot", 0xffffffffu - 40000},
                   Case{"NowWrapsFirst", 0xffffffffu - 70000}}) {
        CVirtualClock clock(SYSTEMTIME{2009, 3, 0, 1, 14, 5, 9, 0}, c.startTick);
        SetPlatformClock(&clock);
        SetDataDirOverride(m_dir.string());
        CNetworkLog log;
        ASSERT_TRUE(log.InsertRecord(Record(0, 1, u"a", 0, -60, 1.0, 1.0)));
        // Each case has its own clock, so the tick left by the case before means nothing here.
        lastAutosaveTick = 0;

        std::vector<bool> saves;
        // The steps add up to 0, 10000, 30000, 60000, 61000, 91000 and 122000 ms. Exactly 60000
        // after a save is still too early; 61000 is enough, and 122000 is 61000 after the second
        // save.
        for (uint32_t step : {0u, 10000u, 20000u, 30000u, 1000u, 30000u, 31000u}) {
            clock.Advance(step);
            saves.push_back(TickSaves(log));
        }
        // The first tick saves (more than a minute since start), then only the tick past 60 s after
        // that save, then again past 60 s after that.
        EXPECT_EQ(saves, (std::vector<bool>{true, false, false, false, true, false, true})) << c.name;
        // The local clock is destroyed at the end of this pass, so the platform must get the
        // fixture's clock back before its pointer goes stale.
        SetPlatformClock(&m_clock);
    }
}

TEST_F(CTimedAutosave, NoSaveInTheFirstMinuteOfTicks)
{
    CVirtualClock clock(SYSTEMTIME{2009, 3, 0, 1, 14, 5, 9, 0}, 0);
    SetPlatformClock(&clock);
    SetDataDirOverride(m_dir.string());
    ASSERT_TRUE(m_log.InsertRecord(Record(0, 1, u"a", 0, -60, 1.0, 1.0)));
    // With the last save at tick 0, a full 60000 is not yet more than a minute. One millisecond
    // later the save is due.
    clock.Advance(60000);
    EXPECT_FALSE(TickSaves(m_log));
    clock.Advance(1);
    EXPECT_TRUE(TickSaves(m_log));
    SetPlatformClock(&m_clock);
}

TEST_F(CNetworkLogFileTest, ReaderReportsWhatTheFileHolds)
{
    FillFixture(&m_log);
    const std::string whole = SaveToString(m_log);
    struct Case {
        const char* name;
        std::string bytes;
        int32_t count;
        uint64_t present;
        bool complete;
    };
    // The number of records present comes from the file's size and not from the header: 200 bytes
    // less 9 hold one whole record of 135. Completeness needs an exact fit, so two bytes too many
    // count against the file just as missing ones do.
    for (const Case& c : {Case{"Whole", whole, 3, 3, true}, Case{"TrailingBytes", whole + "xy", 3, 3, false},
                          Case{"Short", whole.substr(0, 200), 3, 1, false}, Case{"Empty", Header(0), 0, 0, true}}) {
        WriteBytes(m_dir / "r.qdl", c.bytes);
        CLogFileReader reader;
        ASSERT_EQ(reader.Open((m_dir / "r.qdl").string()), LogReadStatus::Read) << c.name;
        EXPECT_EQ(reader.HeaderCount(), c.count) << c.name;
        EXPECT_EQ(reader.RecordsPresent(), c.present) << c.name;
        EXPECT_EQ(reader.IsComplete(), c.complete) << c.name;
        EXPECT_EQ(reader.FileSize(), c.bytes.size()) << c.name;
    }
    CLogFileReader missing;
    EXPECT_EQ(missing.Open((m_dir / "none.qdl").string()), LogReadStatus::CannotOpen);
    // On Linux a folder can be opened for reading and fails only when it is read, so it has to be
    // refused here just like a file that does not exist.
    CLogFileReader folder;
    EXPECT_EQ(folder.Open(m_dir.string()), LogReadStatus::CannotOpen);
}

} // namespace
