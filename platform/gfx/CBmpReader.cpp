/*
 * Decodes an uncompressed or bit-field BMP held in memory into a top-down surface of 0x00RRGGBB
 * pixels. Read runs the stages in a fixed order: header fields, their combination and size,
 * channel masks, palette, then pixels, each stage relying on bounds the earlier ones proved. The
 * offset just past the header travels along and grows when masks follow it, so the palette is
 * looked for in the right place. The first stage that does not return Ok ends the read, and the
 * caller's image is assigned only after the last pixel has decoded.
 */
#include "platform/gfx/CBmpReader.h"

#include "platform/base/LittleEndian.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// A channel of a BI_BITFIELDS pixel scaled to 8 bits; an empty mask reads 0.
uint32_t Channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t value = (pixel & mask) >> shift;
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Adding half of max rounds to the nearest value: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132,
    // where truncation would give 131. The product is 64-bit because a wide mask times 255
    // overflows 32 bits.
    return static_cast<uint32_t>((static_cast<uint64_t>(value) * 255 + max / 2) / max);
}

struct Masks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// With the trailing zeros shifted out, a single run of ones plus one is a power of two: 0x07E0
// becomes 0x3F, then 0x40. A mask with a gap such as 0x0500 becomes 5, then 6, and is refused.
// Channel takes the bit count as the width, so that gap would scale to 425 and spill into the next
// channel.
bool ContiguousMask(uint32_t mask)
{
    return mask == 0 || std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

struct Header {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

BmpStatus ReadHeader(std::span<const uint8_t> bytes, Header* h)
{
    // The 4 bytes past the file header hold the info header's size, which is read before its full
    // length can be checked.
    if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return BmpStatus::NotBitmap;
    h->pixelOffset = GetU32LE(bytes.data() + 10);
    h->infoSize = GetU32LE(bytes.data() + kFileHeaderSize);
    if (h->infoSize < kInfoHeaderSize)
        return BmpStatus::Unsupported;
    // infoSize comes from the file and may be near 2^32, so it is compared with the bytes
    // remaining; adding 14 to it could wrap where size_t has 32 bits.
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes.size() - kFileHeaderSize < h->infoSize)
        return BmpStatus::Truncated;
    const size_t at = kFileHeaderSize;
    h->width = GetI32LE(bytes.data() + at + 4);
    h->height = GetI32LE(bytes.data() + at + 8);
    if (GetU16LE(bytes.data() + at + 12) != 1)
        return BmpStatus::Unsupported;
    h->bitCount = GetU16LE(bytes.data() + at + 14);
    h->compression = GetU32LE(bytes.data() + at + 16);
    h->colorsUsed = GetU32LE(bytes.data() + at + 32);
    return BmpStatus::Ok;
}

BmpStatus CheckShape(const Header& h)
{
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.compression != kBiRgb)
            return BmpStatus::Unsupported;
        break;
    case 16:
    case 32:
        if (h.compression != kBiRgb && h.compression != kBiBitfields)
            return BmpStatus::Unsupported;
        break;
    default:
        return BmpStatus::Unsupported;
    }
    // INT32_MIN has no positive counterpart, so it must be refused before std::abs sees it.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return BmpStatus::Damaged;
    if (h.width > CBmpReader::kMaxSide || std::abs(h.height) > CBmpReader::kMaxSide)
        return BmpStatus::TooLarge;
    return BmpStatus::Ok;
}

BmpStatus ReadMasks(std::span<const uint8_t> bytes, const Header& h, size_t* afterHeader, Masks* masks)
{
    // Without masks in the file, a 16-bit pixel holds five bits per channel and its top bit is
    // ignored.
    if (h.bitCount == 16 && h.compression == kBiRgb) {
        *masks = Masks{0x7C00, 0x03E0, 0x001F};
        return BmpStatus::Ok;
    }
    if (h.bitCount == 32 && h.compression == kBiRgb) {
        *masks = Masks{0xFF0000, 0x00FF00, 0x0000FF};
        return BmpStatus::Ok;
    }
    if (h.compression != kBiBitfields)
        return BmpStatus::Ok;
    // The three masks follow a 40-byte header and sit inside the later, longer ones at the same place.
    const size_t at = kFileHeaderSize + kInfoHeaderSize;
    if (bytes.size() < at + 12)
        return BmpStatus::Truncated;
    *masks = Masks{GetU32LE(bytes.data() + at), GetU32LE(bytes.data() + at + 4), GetU32LE(bytes.data() + at + 8)};
    // Only behind a 40-byte header do the masks push the following data back, from offset 54 to
    // 66; longer headers already count them in infoSize.
    if (h.infoSize == kInfoHeaderSize)
        *afterHeader += 12;
    if (!ContiguousMask(masks->red) || !ContiguousMask(masks->green) || !ContiguousMask(masks->blue))
        return BmpStatus::Damaged;
    return BmpStatus::Ok;
}

BmpStatus ReadPalette(std::span<const uint8_t> bytes, const Header& h, size_t at, std::array<uint32_t, 256>* palette,
                      uint32_t* count)
{
    *count = 0;
    if (h.bitCount > 8)
        return BmpStatus::Ok;
    // A count of 0 in the header means a full palette, such as 16 entries at 4 bits.
    const uint32_t most = 1u << h.bitCount;
    *count = h.colorsUsed == 0 ? most : h.colorsUsed;
    if (*count > most)
        return BmpStatus::Damaged;
    const uint64_t end = static_cast<uint64_t>(at) + static_cast<uint64_t>(*count) * 4;
    if (end > bytes.size())
        return BmpStatus::Truncated;
    if (end > h.pixelOffset)
        return BmpStatus::Damaged;
    for (uint32_t i = 0; i < *count; ++i) {
        // Entries are stored blue, green, red and a fourth byte that is dropped.
        const size_t e = at + static_cast<size_t>(i) * 4;
        (*palette)[i] = static_cast<uint32_t>(bytes[e + 2]) << 16 | static_cast<uint32_t>(bytes[e + 1]) << 8 | bytes[e];
    }
    if (h.bitCount == 1) {
        // A one-bit bitmap draws as a monochrome one: each entry becomes the nearer of black and white.
        for (uint32_t i = 0; i < *count; ++i) {
            const uint32_t c = (*palette)[i];
            const uint32_t sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
            (*palette)[i] = sum >= 384 ? 0xFFFFFF : 0x000000;
        }
    }
    return BmpStatus::Ok;
}

} // namespace

BmpStatus CBmpReader::Read(std::span<const uint8_t> bytes, BmpImage* image)
{
    Header h;
    if (BmpStatus s = ReadHeader(bytes, &h); s != BmpStatus::Ok)
        return s;
    if (BmpStatus s = CheckShape(h); s != BmpStatus::Ok)
        return s;
    size_t afterHeader = kFileHeaderSize + h.infoSize;
    Masks masks;
    if (BmpStatus s = ReadMasks(bytes, h, &afterHeader, &masks); s != BmpStatus::Ok)
        return s;
    // Pixel data may start later than the header's end, but not inside the header or masks.
    if (h.pixelOffset < afterHeader)
        return BmpStatus::Damaged;
    std::array<uint32_t, 256> palette{};
    uint32_t paletteCount = 0;
    if (BmpStatus s = ReadPalette(bytes, h, afterHeader, &palette, &paletteCount); s != BmpStatus::Ok)
        return s;

    const int width = h.width;
    const int height = std::abs(h.height);
    // Rows are rounded up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // * 4 = 16 bytes.
    const uint64_t stride = (static_cast<uint64_t>(width) * h.bitCount + 31) / 32 * 4;
    // This one test covers every row, padding included, which is why the loops below index without
    // checks of their own.
    if (static_cast<uint64_t>(h.pixelOffset) + stride * static_cast<uint64_t>(height) > bytes.size())
        return BmpStatus::Truncated;

    CSurface pixels(width, height);
    for (int row = 0; row < height; ++row) {
        const size_t start = h.pixelOffset + static_cast<size_t>(stride) * static_cast<size_t>(row);
        // With a positive height of 3, file row 0 lands in surface row 2.
        uint32_t* out = pixels.Row(h.height > 0 ? height - 1 - row : row);
        for (int x = 0; x < width; ++x) {
            uint32_t value = 0;
            switch (h.bitCount) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = static_cast<size_t>(x) * h.bitCount;
                const uint32_t byte = bytes[start + bit / 8];
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is taken.
                const uint32_t index = (byte >> (8 - h.bitCount - bit % 8)) & ((1u << h.bitCount) - 1);
                // The palette may be shorter than the depth allows, so an index can fit its bits
                // and still have no entry.
                if (index >= paletteCount)
                    return BmpStatus::Damaged;
                value = palette[index];
                break;
            }
            case 16:
            case 32: {
                const size_t at = start + static_cast<size_t>(x) * (h.bitCount / 8);
                const uint32_t raw = h.bitCount == 16 ? GetU16LE(bytes.data() + at) : GetU32LE(bytes.data() + at);
                value = Channel(raw, masks.red) << 16 | Channel(raw, masks.green) << 8 | Channel(raw, masks.blue);
                break;
            }
            default: {
                const size_t at = start + static_cast<size_t>(x) * 3;
                value =
                    static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 1]) << 8 | bytes[at];
                break;
            }
            }
            out[x] = value;
        }
    }
    image->pixels = std::move(pixels);
    image->bitsPerPixel = h.bitCount;
    return BmpStatus::Ok;
}
