/*
 * Exercises the helpers that cut a line into words and turn a word into a number. Splitting and
 * trimming go by a set of blanks the caller may replace, and return views of the text. The number
 * parsers are stricter: they take no blanks at all, must use up the whole text, and leave the
 * output alone when they refuse. So a caller cuts or trims first and parses afterwards.
 */
#include "platform/base/TextScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

struct WordsCase {
    const char* name;
    std::string_view line;
    std::string_view blanks;
    std::vector<std::string_view> words;
};

TEST(TextScanner, SplitsWordsAtTheBlanksOfTheFormat)
{
    // Runs of blanks yield no empty words. The lengths 5 and 3 keep the NUL inside the views,
    // where a plain literal would be cut short.
    const WordsCase cases[] = {
        {"empty", "", kBlanks, {}},
        {"blanks only", " \t ", kBlanks, {}},
        {"one word", "wait", kBlanks, {"wait"}},
        {"runs of blanks", "\t tap  10\t20 ", kBlanks, {"tap", "10", "20"}},
        {"carriage return is a letter by default", "a\rb c\r", kBlanks, {"a\rb", "c\r"}},
        {"carriage return as a blank", "a\rb c\r", " \t\r", {"a", "b", "c"}},
        {"NUL is a letter", std::string_view("a\0b c", 5), kBlanks, {std::string_view("a\0b", 3), "c"}},
    };
    for (const WordsCase& c : cases) {
        EXPECT_EQ(SplitWords(c.line, c.blanks), c.words) << c.name;
        // TakeWord, called repeatedly on the same view, must give the words of SplitWords in
        // order. An empty word then marks the end, because no real word is empty.
        std::string_view rest = c.line;
        for (std::string_view word : c.words)
            EXPECT_EQ(TakeWord(&rest, c.blanks), word) << c.name;
        EXPECT_EQ(TakeWord(&rest, c.blanks), "") << c.name;
        EXPECT_EQ(rest, "") << c.name << ": what is left after the last word is blanks, taken with it";
    }
}

TEST(TextScanner, TakeWordLeavesTheTextAfterTheWord)
{
    std::string_view rest = "  type  hello world ";
    // The blanks before the word are taken with it, but those after it stay, so the caller can
    // still use the rest of the line as free text.
    EXPECT_EQ(TakeWord(&rest), "type");
    EXPECT_EQ(rest, "  hello world ");
    EXPECT_EQ(TrimLeft(rest), "hello world ");
    EXPECT_EQ(Trim(rest), "hello world");
}

struct TrimCase {
    std::string_view text;
    std::string_view left;
    std::string_view right;
};

TEST(TextScanner, TrimsEitherSide)
{
    // The last row keeps its carriage returns, as they are not among the default blanks.
    const TrimCase cases[] = {
        {"", "", ""}, {" \t", "", ""}, {" a b\t", "a b\t", " a b"}, {"a", "a", "a"}, {"\ra\r", "\ra\r", "\ra\r"},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(TrimLeft(c.text), c.left) << '"' << c.text << '"';
        EXPECT_EQ(TrimRight(c.text), c.right) << '"' << c.text << '"';
        EXPECT_EQ(Trim(c.text), TrimRight(c.left)) << '"' << c.text << '"';
    }
    // With the carriage return added to the set, a line ending and the blank before it go in one
    // call.
    EXPECT_EQ(TrimRight("value \r", " \t\r"), "value");
}

struct WholeCase {
    std::string_view text;
    int64_t min;
    int64_t max;
    std::optional<int64_t> expected;
};

TEST(TextScanner, WholeNumbersFillTheirWordAndKeepTheirBounds)
{
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
    // Bounds are inclusive, and leading zeros do not make a number octal: 007 is 7. The last row
    // is one above the highest int64_t, so it must be refused as overflow and not wrap round.
    const WholeCase cases[] = {
        {"0", 0, 10, 0},
        {"10", 0, 10, 10},
        {"11", 0, 10, std::nullopt},
        {"-255", -255, 0, -255},
        {"-256", -255, 0, std::nullopt},
        {"007", 0, 10, 7},
        {"", 0, 10, std::nullopt},
        {"+5", 0, 10, std::nullopt},
        {" 5", 0, 10, std::nullopt},
        {"5 ", 0, 10, std::nullopt},
        {"5x", 0, 10, std::nullopt},
        {"0x10", 0, 100, std::nullopt},
        {"-", kLowest, kHighest, std::nullopt},
        {"-9223372036854775808", kLowest, kHighest, kLowest},
        {"9223372036854775808", kLowest, kHighest, std::nullopt},
    };
    for (const WholeCase& c : cases) {
        // No row expects 42, so finding it afterwards proves that a refused text wrote nothing.
        int64_t value = 42;
        const bool parsed = ParseWholeNumber(c.text, c.min, c.max, &value);
        EXPECT_EQ(parsed, c.expected.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected.value_or(42)) << '"' << c.text << "\" changed the value though refused";
    }
}

TEST(TextScanner, UnsignedNumbersRefuseASign)
{
    uint32_t value = 0;
    EXPECT_TRUE(ParseWholeNumber<uint32_t>("4294967295", 0, UINT32_MAX, &value));
    EXPECT_EQ(value, UINT32_MAX);
    EXPECT_FALSE(ParseWholeNumber<uint32_t>("4294967296", 0, UINT32_MAX, &value));
    // Even -0 is refused, though its value would fit: the sign itself is the fault.
    EXPECT_FALSE(ParseWholeNumber<uint32_t>("-0", 0, UINT32_MAX, &value));
    EXPECT_FALSE(ParseWholeNumber<uint32_t>("-1", 0, UINT32_MAX, &value));
}

struct HexCase {
    std::string_view text;
    std::optional<uint32_t> expected;
};

TEST(TextScanner, HexNumbersAreDigitsOnlyAndFitTheirType)
{
    // Both cases of letter mix freely and leading zeros are fine. 100000000 needs 33 bits and is
    // refused, not cut to its low 32.
    const HexCase cases[] = {
        {"0", 0u},
        {"00A0c6", 0xA0C6u},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"100000000", {}},
        {"", {}},
        {"0x1f", {}},
        {"+1", {}},
        {"-1", {}},
        {"1g", {}},
        {" 1", {}},
    };
    for (const HexCase& c : cases) {
        uint32_t value = 42;
        EXPECT_EQ(ParseHexNumber(c.text, &value), c.expected.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected.value_or(42)) << '"' << c.text << '"';
    }
}

struct RealCase {
    std::string_view text;
    std::optional<double> expected;
};

TEST(TextScanner, RealNumbersAreFiniteAndWithinBounds)
{
    // The text 0x1p3 would be 8 and within bounds, so it is refused for its hexadecimal form. A
    // nan compares false with both bounds, so a test for being outside them would let it pass.
    const RealCase cases[] = {
        {"90", 90.0}, {"-90", -90.0}, {"47.4979", 47.4979}, {"1e1", 10.0}, {"-0.5", -0.5}, {"90.0000001", {}},
        {"-91", {}},  {"inf", {}},    {"nan", {}},          {"1e999", {}}, {"", {}},       {"+1", {}},
        {"1.5.", {}}, {" 1", {}},     {".5", 0.5},          {"0x1p3", {}},
    };
    for (const RealCase& c : cases) {
        double value = 42.0;
        const bool parsed = ParseRealNumber(c.text, -90.0, 90.0, &value);
        EXPECT_EQ(parsed, c.expected.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected.value_or(42.0)) << '"' << c.text << '"';
    }
}

} // namespace
