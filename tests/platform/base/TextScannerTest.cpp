#include "platform/base/TextScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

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
    EXPECT_FALSE(ParseWholeNumber<uint32_t>("-0", 0, UINT32_MAX, &value));
    EXPECT_FALSE(ParseWholeNumber<uint32_t>("-1", 0, UINT32_MAX, &value));
}

struct RealCase {
    std::string_view text;
    std::optional<double> expected;
};

TEST(TextScanner, RealNumbersAreFiniteAndWithinBounds)
{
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
