/*
 * Parses MAC addresses from text and writes them with a chosen separator. Each accepted text is
 * parsed, written and compared with its lower-case form, so both directions must agree on the byte
 * order.
 */
#include "platform/base/MacText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

struct MacCase {
    std::string_view text;
    bool valid;
};

TEST(MacText, ReadsSixColonSeparatedBytesAndNothingElse)
{
    const MacCase cases[] = {
        {"00:1a:2B:3c:4d:5e", true},   {"ff:ff:ff:ff:ff:ff", true},
        {"00-1a-2b-3c-4d-5e", false},  {"00:1a:2b:3c:4d:5", false},
        {"00:1a:2b:3c:4d:5e:", false}, {"0g:1a:2b:3c:4d:5e", false},
        {" 00:1a:2b:3c:4d:5", false},  {"", false},
    };
    for (const MacCase& c : cases) {
        // The nines show whether a refused text left the output alone, even when its first five
        // bytes were readable.
        std::array<BYTE, 6> mac{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(ParseMacText(c.text, &mac), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(mac, (std::array<BYTE, 6>{9, 9, 9, 9, 9, 9})) << c.text << " changed the address";
            continue;
        }
        std::string written;
        AppendMac(written, mac.data(), ':');
        // The writer uses lower case, so 2B in the input has to come back as 2b.
        std::string lower(c.text);
        for (char& ch : lower)
            ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        EXPECT_EQ(written, lower) << "written back in lower case";
    }
}

TEST(MacText, WritesWithTheSeparatorAsked)
{
    const BYTE mac[6] = {0x00, 0x1A, 0xB2, 0x0C, 0xFF, 0x05};
    // The text already there must stay, since the address is appended.
    std::string text = "bssid ";
    AppendMac(text, mac, '-');
    EXPECT_EQ(text, "bssid 00-1a-b2-0c-ff-05");
}

} // namespace
