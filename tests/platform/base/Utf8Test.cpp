#include "platform/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct EncodeCase {
    char32_t cp;
    std::string_view bytes;
};

// Each row sits on the edge of a length: the last code point of one width, the first of the next.
TEST(Utf8, EncodesEachCodePointInTheShortestForm)
{
    const EncodeCase cases[] = {
        {0x00, std::string_view("\0", 1)},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const EncodeCase& c : cases) {
        std::string out;
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, c.bytes) << std::hex << uint32_t(c.cp);
    }
}

} // namespace
