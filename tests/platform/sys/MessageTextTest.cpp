/*
 * Checks that QuoteForMessage wraps text in quotes, escapes control and undecodable bytes, and
 * cuts long text with an ellipsis outside the quotes.
 */
#include "platform/sys/MessageText.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageText, QuotesTextInertAndBounded)
{
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The limit of 80 counts characters, not bytes: 79 letters and one four-byte character fit
    // whole, and only the exclamation mark after them is cut.
    for (const Case& c : {
             Case{"wlan0", "'wlan0'"},
             Case{"", "''"},
             Case{"\x1b[2J", "'\\x1B[2J'"},
             Case{std::string("a\0b", 3), "'a\\x00b'"},
             Case{"tab\there\r\n\x7f", "'tab\\x09here\\x0D\\x0A\\x7F'"},
             Case{"caf\xc3\xa9 \xe2\x82\xac", "'caf\xc3\xa9 \xe2\x82\xac'"},
             Case{"\xc2\x9b"
                  "31m",
                  "'\\u009B31m'"}, // the C1 form of ESC [
             Case{"caf\xe9\x9b", "'caf\\xE9\\x9B'"},
             Case{std::string(80, 'w'), "'" + std::string(80, 'w') + "'"},
             Case{std::string(100000, 'w'), "'" + std::string(80, 'w') + "'..."},
             Case{std::string(79, 'w') + "\xf0\x9f\x93\xa1!", "'" + std::string(79, 'w') + "\xf0\x9f\x93\xa1'..."},
         })
        EXPECT_EQ(QuoteForMessage(c.text), c.quoted);
}

} // namespace
