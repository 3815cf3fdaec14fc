// Any bytes either read as a whole bitmap of the stated size or are refused; the sanitizers catch any
// read past the input.

#include "platform/gfx/CBmpReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BmpImage image;
    if (CBmpReader::Read(std::span<const uint8_t>(data, size), &image) == BmpStatus::Ok) {
        if (image.pixels.Width() <= 0 || image.pixels.Height() <= 0 || image.pixels.Width() > CBmpReader::kMaxSide ||
            image.pixels.Height() > CBmpReader::kMaxSide)
            std::abort();
        if (image.bitsPerPixel == 1) {
            for (int y = 0; y < image.pixels.Height(); ++y)
                for (int x = 0; x < image.pixels.Width(); ++x)
                    if (image.pixels.GetPixel(x, y) != 0 && image.pixels.GetPixel(x, y) != 0xFFFFFF)
                        std::abort();
        }
    }
    return 0;
}
