#include "platform/base/XmlChar.h"

#include <gtest/gtest.h>

namespace {

struct XmlCharCase {
    char32_t c;
    bool allowed;
};

// The rows stand on both sides of each edge of the allowed ranges.
TEST(XmlChar, AllowsExactlyTheCharactersOfXml)
{
    const XmlCharCase cases[] = {
        {0x0, false},   {0x8, false},    {0x9, true},     {0xA, true},     {0xB, false},     {0xD, true},
        {0x1F, false},  {0x20, true},    {0xD7FF, true},  {0xD800, false}, {0xDFFF, false},  {0xE000, true},
        {0xFFFD, true}, {0xFFFE, false}, {0xFFFF, false}, {0x10000, true}, {0x10FFFF, true}, {0x110000, false},
    };
    for (const XmlCharCase& c : cases)
        EXPECT_EQ(IsXmlChar(c.c), c.allowed) << std::hex << uint32_t(c.c);
}

} // namespace
