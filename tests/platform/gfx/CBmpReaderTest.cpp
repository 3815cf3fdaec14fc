/*
 * Builds BMP files in memory and checks what CBmpReader::Read makes of them. MakeBmp lays out
 * headers, palette and rows; Small24 is the good sample, read as it is in one test and altered
 * case by case in another. A successful read fills the image with the top row first, and a failed
 * one returns a status and leaves the image alone. The last test goes on to a GDI bitmap handle.
 */
#include "platform/gfx/CBmpReader.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stores the low byte first on any host. It overwrites and never grows the vector, so at + 1 must
// already exist.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Low byte first: 0x12345678 at 10 puts 78 56 34 12 into bytes 10 to 13.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file with a 40-byte header: `palette` entries as 0x00RRGGBB, and `rows` the pixel bytes as
// stored, each already padded to 4 bytes.
std::vector<uint8_t> MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& rows)
{
    // The file header, the info header and 4 bytes per palette entry: 54 without a palette, 66
    // with three colours.
    const size_t offset = 14 + 40 + palette.size() * 4;
    // Starts as zeros, so fields not set below stay 0, among them the compression at offset 30,
    // where 0 means BI_RGB.
    std::vector<uint8_t> b(offset);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, static_cast<uint32_t>(offset + rows.size()));
    PutU32(b, 10, static_cast<uint32_t>(offset));
    PutU32(b, 14, 40);
    PutU32(b, 18, static_cast<uint32_t>(width));
    // The cast keeps the bits of a negative height: -2 is stored as 0xFFFFFFFE, which marks rows
    // stored top-down.
    PutU32(b, 22, static_cast<uint32_t>(height));
    PutU16(b, 26, 1);
    PutU16(b, 28, static_cast<uint16_t>(bits));
    PutU32(b, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i)
        PutU32(b, 54 + 4 * i, palette[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// 3 x 2, 24 bits, bottom-up: the bottom row red, green, blue; the top row white, black, grey.
std::vector<uint8_t> Small24()
{
    // Pixels are stored blue, green, red. A row is 3 x 3 = 9 bytes plus 3 of padding, so the file
    // has 54 + 24 = 78 bytes.
    return MakeBmp(3, 2, 24, {},
                   {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0});
}

TEST(CBmpReaderTest, ReadsEachDepthTopRowFirst)
{
    BmpImage image;
    ASSERT_EQ(CBmpReader::Read(Small24(), &image), BmpStatus::Ok);
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(image.pixels.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(image.pixels.GetPixel(2, 0), 0x808080u);
    EXPECT_EQ(image.pixels.GetPixel(0, 1), 0xFF0000u);
    EXPECT_EQ(image.pixels.GetPixel(2, 1), 0x0000FFu);

    // 8 bits, top-down (negative height), 2 x 2 with a three-colour palette.
    ASSERT_EQ(CBmpReader::Read(MakeBmp(2, -2, 8, {0xFFFFFF, 0x00FF00, 0x123456}, {1, 2, 0, 0, 0, 1, 0, 0}), &image),
              BmpStatus::Ok);
    EXPECT_EQ(image.bitsPerPixel, 8);
    // The first row's bytes are 1, 2 and two of padding: index 1 picks the second palette entry
    // and index 2 the third.
    EXPECT_EQ(image.pixels.GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(image.pixels.GetPixel(1, 0), 0x123456u);
    EXPECT_EQ(image.pixels.GetPixel(0, 1), 0xFFFFFFu);

    // 1 bit: the palette's entries become black and white whatever their exact colours.
    ASSERT_EQ(CBmpReader::Read(MakeBmp(10, 1, 1, {0xF0F0F0, 0x101010}, {0x80, 0x40, 0, 0}), &image), BmpStatus::Ok);
    // The highest bit comes first. 0x80 sets pixel 0 and 0x40 in the second byte sets pixel 9;
    // both pick the dark entry 1. Pixel 1 is clear and picks the light entry 0.
    EXPECT_EQ(image.pixels.GetPixel(0, 0), 0x000000u);
    EXPECT_EQ(image.pixels.GetPixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(image.pixels.GetPixel(9, 0), 0x000000u);

    // 32 bits, BI_RGB: blue, green, red, unused.
    ASSERT_EQ(CBmpReader::Read(MakeBmp(1, 1, 32, {}, {0x11, 0x22, 0x33, 0x99}), &image), BmpStatus::Ok);
    EXPECT_EQ(image.pixels.GetPixel(0, 0), 0x332211u);
}

TEST(CBmpReaderTest, DamagedBitmapsAreRefused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BmpStatus expected;
    };
    // Starts from a fresh copy of the good file each time, so no case carries over another's
    // damage.
    auto damaged = [](auto change) {
        std::vector<uint8_t> b = Small24();
        change(b);
        return b;
    };
    // The expected status also fixes the order of the checks: the huge width lacks pixel bytes
    // too, yet must give TooLarge and not Truncated. With a height of 3 the rows need 36 bytes and
    // only 24 follow. Reading 0x80000000 as a signed height gives a value whose negation does not
    // fit in 32 bits. A palette of 200 entries would end at 54 + 800 = 854, far past byte 78.
    const Case cases[] = {
        {"empty", {}, BmpStatus::NotBitmap},
        {"no signature", damaged([](auto& b) { b[0] = 'X'; }), BmpStatus::NotBitmap},
        {"last pixel byte missing", damaged([](auto& b) { b.pop_back(); }), BmpStatus::Truncated},
        {"header only", damaged([](auto& b) { b.resize(54); }), BmpStatus::Truncated},
        {"header cut short", damaged([](auto& b) { b.resize(30); }), BmpStatus::Truncated},
        {"pixel offset past the end", damaged([](auto& b) { PutU32(b, 10, 0xFFFFFFF0); }), BmpStatus::Truncated},
        {"pixel offset inside the header", damaged([](auto& b) { PutU32(b, 10, 20); }), BmpStatus::Damaged},
        {"header size lies", damaged([](auto& b) { PutU32(b, 14, 0x7FFFFFFF); }), BmpStatus::Truncated},
        {"core header", damaged([](auto& b) { PutU32(b, 14, 12); }), BmpStatus::Unsupported},
        {"height lies", damaged([](auto& b) { PutU32(b, 22, 3); }), BmpStatus::Truncated},
        {"zero width", damaged([](auto& b) { PutU32(b, 18, 0); }), BmpStatus::Damaged},
        {"negative width", damaged([](auto& b) { PutU32(b, 18, 0xFFFFFFFD); }), BmpStatus::Damaged},
        {"smallest height", damaged([](auto& b) { PutU32(b, 22, 0x80000000); }), BmpStatus::Damaged},
        {"huge", damaged([](auto& b) { PutU32(b, 18, 100000); }), BmpStatus::TooLarge},
        {"run-length compressed", damaged([](auto& b) { PutU32(b, 30, 1); }), BmpStatus::Unsupported},
        {"two planes", damaged([](auto& b) { PutU16(b, 26, 2); }), BmpStatus::Unsupported},
        {"odd depth", damaged([](auto& b) { PutU16(b, 28, 7); }), BmpStatus::Unsupported},
        {"index past the palette", MakeBmp(1, 1, 8, {0, 0}, {2, 0, 0, 0}), BmpStatus::Damaged},
        {"palette larger than the depth", MakeBmp(1, 1, 1, {0, 0, 0}, {0, 0, 0, 0}), BmpStatus::Damaged},
        {"palette past the end", damaged([](auto& b) { PutU16(b, 28, 8), PutU32(b, 46, 200); }), BmpStatus::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpImage image;
        // A value no good read would store, so finding it afterwards shows that nothing was
        // written.
        image.bitsPerPixel = -1;
        EXPECT_EQ(CBmpReader::Read(c.bytes, &image), c.expected);
        EXPECT_EQ(image.bitsPerPixel, -1); // the image is left untouched
    }
}

TEST(CBmpReaderTest, LoadedBitmapsReportTheirDepthAndSize)
{
    const std::vector<uint8_t> bytes = Small24();
    HBITMAP bitmap = CreateBitmapFromBmp(bytes);
    ASSERT_NE(bitmap, nullptr);
    BITMAP header;
    // GetObject returns 0 on failure, in which case the header's fields would mean nothing.
    ASSERT_NE(GetObject(bitmap, sizeof header, &header), 0);
    EXPECT_EQ(header.bmWidth, 3);
    EXPECT_EQ(header.bmHeight, 2);
    EXPECT_EQ(header.bmBitsPixel, 24);
    DeleteObject(bitmap);
    // An id without a bitmap gives a null handle.
    EXPECT_EQ(LoadBitmapResource(4242), nullptr);
}

} // namespace
