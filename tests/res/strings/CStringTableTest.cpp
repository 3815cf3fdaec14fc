/*
 * Covers the string table's text format and its registration as resources. Parse turns lines of an
 * id and a quoted text into entries, or fails with an error that starts with the line number.
 * RegisterBuiltIn then makes the built-in texts available as UTF-16 bytes through
 * FindResourceBytes.
 */
#include "res/strings/CStringTable.h"

#include "platform/sys/Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(CStringTableTest, ReadsIdsAndQuotedTexts)
{
    // Mixes what the format allows: comments, empty lines, both line endings, blanks around the
    // fields, doubled quotes for one quote, and a last line without a newline.
    const char source[] = "# a comment\n"
                          "\n"
                          "2000 \"Scanner\"\r\n"
                          "  2001\t\"Say \"\"hi\"\"\"  \n"
                          "3003 \"Остановить\"\n"
                          "2100 \"  padded  \"";
    std::vector<CStringTable::Entry> entries;
    std::string error;
    ASSERT_TRUE(CStringTable::Parse(source, &entries, &error)) << error;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, 2000);
    EXPECT_EQ(entries[0].text, u"Scanner");
    EXPECT_EQ(entries[1].text, u"Say \"hi\"");
    EXPECT_EQ(entries[2].text, u"Остановить");
    EXPECT_EQ(entries[3].id, 2100);
    EXPECT_EQ(entries[3].text, u"  padded  ");
}

TEST(CStringTableTest, RefusesFaultyLinesAndNamesThem)
{
    struct Case {
        const char* what;
        std::string source;
        const char* line;
    };
    const Case cases[] = {
        {"no id", "\"Scanner\"\n", "line 1:"},
        {"id too large", "65536 \"x\"\n", "line 1:"},
        {"no blank after the id", "2000\"x\"\n", "line 1:"},
        {"no text", "2000\n", "line 1:"},
        {"unclosed quote", "2000 \"x\n", "line 1:"},
        {"words after the text", "2000 \"x\" y\n", "line 1:"},
        {"a lone quote inside", "2000 \"a\"b\"\n", "line 1:"},
        {"empty text", "2000 \"\"\n", "line 1:"},
        {"id given twice", "2000 \"a\"\n2000 \"b\"\n", "line 2:"},
        {"control character", "# ok\n2000 \"a\tb\"\n", "line 2:"},
        {"invalid UTF-8", "2000 \"\xC3\x28\"\n", "line 1:"},
    };
    for (const Case& c : cases) {
        // The entry put in beforehand shows that a failed parse leaves the caller's list
        // untouched.
        std::vector<CStringTable::Entry> entries{{7, u"kept"}};
        std::string error;
        EXPECT_FALSE(CStringTable::Parse(c.source, &entries, &error)) << c.what;
        EXPECT_TRUE(error.starts_with(c.line)) << c.what << ": " << error;
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].text, u"kept") << c.what;
    }
}

TEST(CStringTableTest, BuiltInTableRegistersItsTextsAsUtf16)
{
    ASSERT_TRUE(CStringTable::RegisterBuiltIn());
    EXPECT_TRUE(CStringTable::RegisterBuiltIn());
    std::span<const uint8_t> exit = FindResourceBytes(ResourceType::StringTable, 2002);
    // Low byte first and no terminator: four characters make exactly eight bytes.
    EXPECT_EQ(std::vector<uint8_t>(exit.begin(), exit.end()), (std::vector<uint8_t>{'E', 0, 'x', 0, 'i', 0, 't', 0}));
    std::span<const uint8_t> separator = FindResourceBytes(ResourceType::StringTable, 4700);
    EXPECT_EQ(separator.size(), 36u * 2);
}

} // namespace
