/*
 * Turns UTF-16 text into quoted JSON in UTF-8 and JSON strings back into UTF-8 text, comparing
 * bytes each way. The quoting test also passes its output to the JSON reader, so the two must
 * agree on what a string is.
 */
#include "platform/base/JsonString.h"
#include "platform/base/JsonSyntax.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct QuoteCase {
    const char* name;
    std::u16string_view text;
    std::string_view json;
};

TEST(JsonString, EscapesWhatWouldEndOrBreakTheString)
{
    // The explicit length 3 keeps the leading NUL of the controls row. A lone surrogate has no
    // UTF-8 form and comes out as U+FFFD, the bytes ef bf bd.
    const QuoteCase cases[] = {
        {"empty", u"", "\"\""},
        {"quote and backslash", u"say \"hi\\\"", "\"say \\\"hi\\\\\\\"\""},
        {"solidus stays", u"a/b", "\"a/b\""},
        {"controls", std::u16string_view(u"\0\x1f\n", 3), "\"\\u0000\\u001f\\u000a\""},
        {"delete stays", u"\x7f", "\"\x7f\""},
        {"line separators", u"\u2028\u2029", "\"\\u2028\\u2029\""},
        {"pair", u"\U0001F600", "\"\xf0\x9f\x98\x80\""},
        {"lone surrogates", u"\xDC00x\xD800", "\"\xef\xbf\xbdx\xef\xbf\xbd\""},
    };
    for (const QuoteCase& c : cases) {
        const std::string quoted = JsonQuoted(c.text);
        EXPECT_EQ(quoted, c.json) << c.name;
        std::vector<std::string_view> elements;
        EXPECT_TRUE(ReadJsonArray("[" + quoted + "]", &elements) && elements.size() == 1) << c.name;
    }
}

TEST(JsonString, UnquotingUndoesTheEscapes)
{
    struct Case {
        std::string_view json;
        std::optional<std::string> text;
    };
    // A value that is no string, or a single quote that opens and never closes, gives nullopt
    // rather than an empty text.
    const Case cases[] = {
        {"\"plain\"", "plain"},
        {"\"a\\\"b\\\\c\\/d\"", "a\"b\\c/d"},
        {"\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"},
        {"\"\\u00e9\\u20ac\"", "\xc3\xa9\xe2\x82\xac"},
        {"\"\\ud800\"", "\xef\xbf\xbd"},
        {"42", std::nullopt},
        {"\"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonUnquoted(c.json), c.text) << c.json;
}

} // namespace
