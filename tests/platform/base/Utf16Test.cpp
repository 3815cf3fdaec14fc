/*
 * Walks UTF-16 text by code point and encodes code points back. TakeCodePoint hands over a lone
 * surrogate as it is, while ForEachCharacter puts the replacement character in its place, so one
 * table serves both walks.
 */
#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct WalkCase {
    const char* name;
    std::u16string_view text;
    std::u32string_view characters; // as TakeCodePoint hands them over, lone surrogates as themselves
};

// TakeCodePoint moves the index past what it read, one unit or two, and the loop relies on that to
// end.
std::u32string Walk(std::u16string_view text)
{
    std::u32string out;
    for (size_t at = 0; at < text.size();)
        out.push_back(TakeCodePoint(text, &at));
    return out;
}

TEST(Utf16, WalksPairsAsOneCharacterAndHandsOverLoneSurrogates)
{
    // In the last row the first high surrogate stands alone and the second pairs with the low one,
    // so a failed pair must use up just one unit.
    const WalkCase cases[] = {
        {"empty", u"", U""},
        {"plain", u"a\u00e9\uffff", U"a\u00e9\uffff"},
        {"pair", u"\U0001F600", U"\U0001F600"},
        {"highest pair", u"\U0010FFFF", U"\U0010FFFF"},
        {"lone high at the end", u"a\xD83D", U"a\xD83D"},
        {"lone low", u"\xDE00x", U"\xDE00x"},
        {"low before high", u"\xDE00\xD83D", U"\xDE00\xD83D"},
        {"high before a letter", u"\xD83Dx\U0001F600", U"\xD83Dx\U0001F600"},
        {"two highs then a low", u"\xD83D\xD83D\xDE00", U"\xD83D\U0001F600"},
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(Walk(c.text), c.characters) << c.name;
        std::u32string replaced;
        ForEachCharacter(c.text, [&](char32_t ch) { replaced.push_back(ch); });
        std::u32string expected(c.characters);
        for (char32_t& ch : expected)
            ch = IsSurrogate(ch) ? kReplacementCharacter : ch;
        EXPECT_EQ(replaced, expected) << c.name;
    }
}

TEST(Utf16, PairAtTheLastUnitIsNoPair)
{
    constexpr std::u16string_view text = u"\xD83D";
    // A high surrogate at the end has no next unit to look at; index 1 in the next check is the
    // low half of a pair.
    EXPECT_FALSE(StartsSurrogatePair(text, 0));
    EXPECT_FALSE(StartsSurrogatePair(u"\U0001F600", 1));
    EXPECT_TRUE(StartsSurrogatePair(u"x\U0001F600", 1));
}

TEST(Utf16, EncodesEachCharacterAndWalksBackToIt)
{
    // The values sit on both sides of the surrogate range and of 0x10000, where one unit becomes
    // two.
    for (char32_t cp : {U'\0', U'a', char32_t(0xD7FF), char32_t(0xE000), char32_t(0xFFFF), char32_t(0x10000),
                        char32_t(0x1F600), char32_t(0x10FFFF)}) {
        std::u16string text;
        AppendUtf16(text, cp);
        EXPECT_EQ(text.size(), Utf16Length(cp)) << std::hex << uint32_t(cp);
        size_t at = 0;
        EXPECT_EQ(TakeCodePoint(text, &at), cp) << std::hex << uint32_t(cp);
        EXPECT_EQ(at, text.size()) << std::hex << uint32_t(cp);
    }
}

} // namespace
