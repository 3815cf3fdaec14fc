/*
 * Pins the OV2 export down to its bytes: networks go into m_log, Ov2 returns the export as a
 * string, and the tests compare record lengths, little-endian integers and names with it. The last
 * test takes the other way round and writes a file that gpsbabel reads back as names and
 * positions.
 */
#include "netlog/COv2Export.h"
#include "ExternalTool.h"
#include "MapExportFixture.h"
#include "platform/base/LittleEndian.h"

#include <vector>

namespace {

using namespace std::string_literals;

class COv2ExportTest : public MapExportFixture {};

TEST_F(COv2ExportTest, Ov2RecordsCarryTheirLengthAndCutLongNames)
{
    // The length covers the whole record: one type byte, three 4-byte integers, the name and its
    // closing NUL. Eleven name bytes give 13 + 11 + 1 = 25, and 26 is the largest because a name
    // keeps at most 12 bytes.
    struct Case {
        std::u16string name;
        size_t length;
        std::string nameBytes;
    };
    for (const Case& c :
         {Case{u"ElevenBytes", 25, "ElevenBytes\0"s}, Case{u"TwelveBytes!", 26, "TwelveBytes!\0"s},
          Case{u"TwentyBytesOfNameXYZ", 26, "TwentyBytesO\0"s}, Case{u"", 14, "\0"s},
          // Cut at the last whole UTF-8 character that fits the 12 bytes.
          Case{u"abcdefghijk\u00e4", 25, "abcdefghijk\0"s}, Case{u"abcdefghij\u00e4", 26, "abcdefghij\xc3\xa4\0"s},
          Case{u"abcdefghi\U0001F600", 23, "abcdefghi\0"s}}) {
        m_log.Clear();
        ASSERT_TRUE(m_log.InsertRecord(Record(0, 1, c.name, 0, -60, 47.4979, -0.000019)));
        const std::string bytes = Ov2();
        ASSERT_EQ(bytes.size(), c.length);
        EXPECT_EQ(bytes[0], 2);
        EXPECT_EQ(GetI32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + 1), static_cast<int32_t>(c.length));
        // Longitude is stored before latitude. Here -0.000019 degrees times 100000 is -1.9, and
        // dropping the fraction gives -1 where rounding would give -2.
        EXPECT_EQ(GetI32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + 5), -1) << "truncated, not rounded";
        EXPECT_EQ(GetI32LE(reinterpret_cast<const uint8_t*>(bytes.data()) + 9), 4749790);
        EXPECT_EQ(bytes.substr(13), c.nameBytes);
    }
}

TEST_F(COv2ExportTest, Ov2FollowsTheFilterAndTheShortNames)
{
    FillFixture();
    // The integers are little-endian two's complement: 0xff94ce98 is -7025000 for longitude
    // -70.25, and 0xffcce210 is -3350000 for latitude -33.5.
    const std::string bytes = Ov2(ExportOptions{false, true, true, true, false});
    // Only the open network with a position: its name cut to "A", and no shift in OV2.
    EXPECT_EQ(bytes, "\x02\x0f\0\0\0"s + "\x98\xce\x94\xff"s + "\x10\xe2\xcc\xff"s + "A\0"s);
}

TEST_F(COv2ExportTest, Ov2KeepsIdenticalPositionsWhenTheOthersAreShifted)
{
    for (int32_t id = 0; id < 2; ++id)
        ASSERT_TRUE(m_log.InsertRecord(Record(id, 0x100 + id, u"n", 0, -50, 47.0, 19.0)));
    const std::string one = "\x02\x0f\0\0\0"s + "\xe0\xfd\x1c\0"s + "\x60\xb7\x47\0"s + "n\0"s;
    // The second flag asks for identical positions to be spread, which OV2 ignores: both records
    // hold 1900000 and 4700000.
    EXPECT_EQ(Ov2(ExportOptions{true, true, true, true, true}), one + one);
}

TEST_F(MapExportReaders, GpsbabelReadsTheOv2BackToTheSameNamesAndPositions)
{
    REQUIRE_TOOLS("gpsbabel");
    const std::string ov2 = (m_dir / "log.ov2").string();
    ASSERT_TRUE(m_log.SaveOrExport(Utf8ToWide(ov2), 6, true, false, true, true, true));
    int status = 0;
    // OV2 holds positions in units of 1e-5 degrees, truncated: 19.0402 is stored as 1904019.
    std::string fromOv2 = GpsbabelAsCsv("tomtom", ov2, &status);
    ASSERT_EQ(status, 0) << fromOv2;
    for (const char* row :
         {"-33.500000,-70.250000,\"A&B\"", "47.497900,19.040190,\"Home\"", "51.500700,-0.124600,\"Corner Cafe\""})
        EXPECT_NE(fromOv2.find(row), std::string::npos) << row << " in\n" << fromOv2;
}

} // namespace
