/*
 * Holds the text appenders to printf's output, by running snprintf beside them or by literals in
 * its form.
 */
#include "netlog/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string Printf(const char* format, double value)
{
    // The largest double has 309 digits before the point; with sign, point, six decimals and the
    // NUL it needs 318 bytes.
    char text[400];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The writers' byte-exact files were printf's: the appenders must give its bytes for every kind of value.
TEST(TextFormatTest, FixedSixMatchesPrintfForEveryKindOfValue)
{
    // A negative value that rounds to zero keeps its sign: -0.0000004 gives -0.000000, as -0.0
    // does.
    for (double value : {0.0, -0.0, 47.4979, -70.25, 0.0000005, 0.0000015, 0.0000025, -0.0000004, 2.5e-7, 1e15,
                         123456789.1234565, 47.000014000096014, 89.99999999999, -180.0, 1e308, -1e308,
                         std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
        std::string text;
        AppendFixed6(text, value);
        EXPECT_EQ(text, Printf("%f", value)) << value;
    }
}

TEST(TextFormatTest, IntegersAndMacAddressesMatchPrintf)
{
    std::string text;
    AppendDecimal(text, INT32_MIN);
    text += ' ';
    AppendDecimal(text, UINT32_MAX);
    text += ' ';
    // The width is a minimum: 7 becomes 07, but 123 keeps its three digits.
    AppendPadded(text, 7, 2);
    text += ' ';
    AppendPadded(text, 123, 2);
    text += ' ';
    AppendPadded(text, 99, 4);
    text += ' ';
    const uint8_t mac[6] = {0x00, 0x0a, 0xff, 0x10, 0x9c, 0xe1};
    AppendMac(text, mac, ':');
    EXPECT_EQ(text, "-2147483648 4294967295 07 123 0099 00:0a:ff:10:9c:e1");
}

} // namespace
