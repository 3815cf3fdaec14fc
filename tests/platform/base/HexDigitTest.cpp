/*
 * Joins two hex digits into a byte, or expects -1.
 */
#include "platform/base/HexDigit.h"

#include <gtest/gtest.h>

namespace {

struct ByteCase {
    char high;
    char low;
    int byte;
};

TEST(HexDigit, TwoDigitsMakeAByteInEitherCase)
{
    // The refused characters stand just outside the digit ranges, as '/' before '0'.
    const ByteCase cases[] = {
        {'0', '0', 0x00}, {'f', 'F', 0xFF}, {'A', '9', 0xA9}, {'g', '0', -1},
        {'0', 'G', -1},   {'/', '0', -1},   {'0', ':', -1},   {'@', 'a', -1},
    };
    for (const ByteCase& c : cases)
        EXPECT_EQ(HexByte(c.high, c.low), c.byte) << c.high << c.low;
}

} // namespace
