/*
 * Asks two character predicates about code points at the edges of their ranges, so that a bound
 * moved by one fails a row.
 */
#include "platform/base/CharacterClass.h"

#include <gtest/gtest.h>

namespace {

struct XmlCharCase {
    char32_t c;
    bool allowed;
};

// The rows stand on both sides of each edge of the allowed ranges.
TEST(CharacterClass, XmlAllowsExactlyItsCharacters)
{
    // Tab, line feed and carriage return are the characters allowed below 0x20; 0x110000 lies past
    // the last Unicode code point.
    const XmlCharCase cases[] = {
        {0x0, false},   {0x8, false},    {0x9, true},     {0xA, true},     {0xB, false},     {0xD, true},
        {0x1F, false},  {0x20, true},    {0xD7FF, true},  {0xD800, false}, {0xDFFF, false},  {0xE000, true},
        {0xFFFD, true}, {0xFFFE, false}, {0xFFFF, false}, {0x10000, true}, {0x10FFFF, true}, {0x110000, false},
    };
    for (const XmlCharCase& c : cases)
        EXPECT_EQ(IsXmlChar(c.c), c.allowed) << std::hex << uint32_t(c.c);
}

struct ControlCase {
    char32_t c;
    bool control;
};

TEST(CharacterClass, ControlsAreC0DeleteAndC1)
{
    // U+2028 separates lines but is no control, so a caller must handle it apart.
    const ControlCase cases[] = {
        {0x0, true},  {0x1B, true}, {0x1F, true}, {0x20, false}, {0x7E, false},
        {0x7F, true}, {0x9B, true}, {0x9F, true}, {0xA0, false}, {0x2028, false},
    };
    for (const ControlCase& c : cases)
        EXPECT_EQ(IsControlCharacter(c.c), c.control) << std::hex << uint32_t(c.c);
}

} // namespace
