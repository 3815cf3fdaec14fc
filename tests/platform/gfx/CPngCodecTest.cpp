/*
 * Checks PNG writing and reading by comparing pixels after a round trip, and checks that failures
 * are reported by a false return with the target surface left as it was.
 */
#include "platform/gfx/CPngCodec.h"
#include "tests/CTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

CSurface Gradient(int width, int height)
{
    // Red follows x and green follows y, so a swapped or shifted pixel shows: (3, 2) holds
    // 0x150A42. The sizes used here keep 7x and 5y below 256.
    CSurface surface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface.SetPixel(x, y, static_cast<uint32_t>(x * 7) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x42);
    return surface;
}

TEST(CPngCodecTest, SurfacesRoundTripThroughAFile)
{
    const CTestFolder folder("png");
    const std::filesystem::path& dir = folder.Path();
    const std::string path = (dir / "shot.png").string();
    // Width and height differ so that exchanging them would be noticed.
    const CSurface original = Gradient(24, 32);
    ASSERT_TRUE(CPngCodec::WriteFile(original, path));
    CSurface read;
    ASSERT_TRUE(CPngCodec::ReadFile(path, &read));
    ASSERT_EQ(read.Width(), 24);
    ASSERT_EQ(read.Height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(read.GetPixel(x, y), original.GetPixel(x, y));
    EXPECT_FALSE(CPngCodec::WriteFile(original, (dir / "missing" / "shot.png").string()));
    EXPECT_FALSE(CPngCodec::WriteFile(CSurface(), path));
}

TEST(CPngCodecTest, DamagedBytesAreRefusedAndLeaveTheSurface)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CPngCodec::Encode(Gradient(8, 8), &bytes));
    CSurface surface(1, 1, 0xABCDEF);
    // The cuts fall at nothing, just after the 8-byte signature, inside the header chunk (which
    // ends at byte 33), halfway, and one byte before the 12-byte end chunk.
    for (size_t cut : {size_t{0}, size_t{8}, size_t{30}, bytes.size() / 2, bytes.size() - 13}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(CPngCodec::Decode(std::span(bytes).first(cut), &surface));
    }
    std::vector<uint8_t> flipped = bytes;
    // Byte 40 is the last byte of the type of the chunk after the header, so the data keeps its
    // length but is no longer valid.
    flipped[40] ^= 0xFF;
    EXPECT_FALSE(CPngCodec::Decode(flipped, &surface));
    // One surface served all the failed decodes, so its old size and pixel prove that none of them
    // wrote to it.
    EXPECT_EQ(surface.Width(), 1);
    EXPECT_EQ(surface.GetPixel(0, 0), 0xABCDEFu);
}

} // namespace
