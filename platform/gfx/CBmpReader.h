#pragma once

#include "platform/gfx/CSurface.h"

#include <cstdint>
#include <span>

enum class BmpStatus {
    Ok,
    NotBitmap,   // no "BM" signature or a header too short to be one
    Truncated,   // the header, palette or pixel rows reach past the bytes
    Unsupported, // a valid bitmap of a kind not read here (compressed, OS/2 core header, planes != 1)
    TooLarge,    // wider or taller than kMaxSide
    Damaged,     // fields that contradict each other, or a colour index outside the palette
};

struct BmpImage {
    CSurface pixels; // top row first, 0x00RRGGBB; a 1-bit image holds only black and white
    int bitsPerPixel = 0;
};

// Reads the bytes of a BMP file: a 14-byte file header, an info header of 40 bytes or more (the later
// versions' extra fields are skipped), an optional palette, then bottom-up (positive height) or top-down
// rows, each padded to 4 bytes. Depths 1, 4 and 8 (palette), 16 and 32 (BI_RGB or BI_BITFIELDS masks)
// and 24. Every length is checked before it is read: a damaged file is refused, never read past.
class CBmpReader {
public:
    static constexpr int kMaxSide = 8192;

    static BmpStatus Read(std::span<const uint8_t> bytes, BmpImage* image);
};
