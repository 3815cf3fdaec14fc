#pragma once

#include "platform/gfx/CSurface.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// PNG files of surfaces: 8-bit RGB, no alpha. Writing goes through a temporary file that is renamed over
// the target only when every byte is on the disk, so a failed screenshot never leaves half a file.
class CPngCodec {
public:
    static bool WriteFile(const CSurface& surface, const std::string& path, std::string* problem = nullptr);
    static bool Encode(const CSurface& surface, std::vector<uint8_t>* bytes);

    // Reads an 8-bit RGB or RGBA PNG (any colour type libpng can expand to it); false, and the surface
    // untouched, for anything damaged or larger than kMaxSide on a side.
    static bool Decode(std::span<const uint8_t> bytes, CSurface* surface);
    static bool ReadFile(const std::string& path, CSurface* surface);

    static constexpr int kMaxSide = 4096;
};
