/*
 * Feeds documents to the JSON array and object readers, first for a plain yes or no, then for the
 * pieces they hand back. The readers split one level only: nested values are checked but returned
 * as raw text, with quotes and escapes kept. A caller therefore reads a nested value with a
 * further call, and looks up keys in their escaped form.
 */
#include "platform/base/JsonSyntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Any value is checked as the one element of an array.
bool IsWellFormedJson(const std::string& document)
{
    // The array lets a bare number or string be checked too. The count matters: an empty document
    // makes "[]", which is well formed but has no element. The views are only counted, since the
    // joined text is gone after the return.
    std::vector<std::string_view> elements;
    return ReadJsonArray("[" + document + "]", &elements) && elements.size() == 1;
}

TEST(JsonSyntax, AcceptsWellFormedDocuments)
{
    const char* const documents[] = {
        R"({"class":"TPV","mode":3,"lat":47.4979,"lon":-19.04e+1,"alt":0,"ok":true,"no":false,"x":null})",
        R"( { "satellites" : [ {"PRN":1,"used":true} , {"PRN":2} ] , "empty" : {} , "list" : [] } )",
        R"({"device":"\/dev\/pts\/1","escaped":"\"\\\b\f\n\r\t\u00e9"})",
        "[0.5,-0,1E5,2e-3]\r\n",
        "\"caf\xc3\xa9\"",
    };
    for (const char* document : documents)
        EXPECT_TRUE(IsWellFormedJson(document)) << document;
}

TEST(JsonSyntax, RefusesMalformedOrTooDeepDocuments)
{
    // The array around each document is one level of its own.
    const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    // With the surrounding array this reaches exactly kMaxJsonDepth levels, the deepest accepted;
    // one more pair of brackets is refused.
    const std::string notTooDeep = std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']');
    EXPECT_TRUE(IsWellFormedJson(notTooDeep));
    // The row with length 8 keeps a NUL after the closing brace, so text after a NUL must not be
    // overlooked.
    const std::string documents[] = {
        "",
        "   ",
        R"({s"class":"TPV"})",
        "{\x02\"class\":\"TPV\"}",
        R"({"class":"TPV")",
        R"({"class":"TPV",})",
        R"({"class" "TPV"})",
        R"({class:"TPV"})",
        R"(["a",])",
        R"({"a":1}{"b":2})",
        "\"tab\there\"",
        R"("\x")",
        R"("\u12G4")",
        R"("\u12)",
        R"("open)",
        "01",
        "1.",
        "-",
        "1e",
        ".5",
        "tru",
        "nul",
        "+1",
        std::string("{\"a\":1}\0", 8),
        deep,
    };
    for (const std::string& document : documents)
        EXPECT_FALSE(IsWellFormedJson(document)) << document;
}

TEST(JsonSyntax, HandsBackTheOutermostMembersAndElementsAsWritten)
{
    std::vector<JsonMember> members;
    // Blanks around keys and values are dropped, and the escaped quote in the last key must not
    // end it.
    ASSERT_TRUE(ReadJsonObject(R"( {"class":"SKY", "n" : -1.5e3 ,"sats":[{"used":true}],"c\"k":{}} )", &members));
    ASSERT_EQ(members.size(), 4u) << "nested members stay inside their values";
    EXPECT_EQ(members[0].key, "class");
    EXPECT_EQ(members[0].value, R"("SKY")");
    EXPECT_EQ(members[1].value, "-1.5e3");
    EXPECT_EQ(members[2].value, R"([{"used":true}])");
    EXPECT_EQ(members[3].key, R"(c\"k)");

    std::vector<std::string_view> elements;
    ASSERT_TRUE(ReadJsonArray(R"([1, {"a":[2]} ,"x"])", &elements));
    EXPECT_EQ(elements, (std::vector<std::string_view>{"1", R"({"a":[2]})", R"("x")"}));
    // A well-formed document of the other kind is refused as well.
    EXPECT_FALSE(ReadJsonObject("[1]", &members)) << "an object is asked for";
    EXPECT_FALSE(ReadJsonArray(R"({"a":1})", &elements)) << "an array is asked for";
}

// Of duplicate keys the first wins: "a" gives 1, not 2. An absent key gives nullopt, as does an
// empty member list.
TEST(JsonSyntax, FirstJsonMemberFindsTheFirstOfAKeyAsWritten)
{
    std::vector<JsonMember> members;
    ASSERT_TRUE(ReadJsonObject(R"({"a":1,"b":"x","a":2,"c\"k":3})", &members));
    EXPECT_EQ(FirstJsonMember(members, "a"), "1");
    EXPECT_EQ(FirstJsonMember(members, "b"), "\"x\"") << "a value comes as written, quotes included";
    EXPECT_EQ(FirstJsonMember(members, "c\\\"k"), "3") << "a key is matched with its escapes as written";
    EXPECT_EQ(FirstJsonMember(members, "d"), std::nullopt);
    EXPECT_EQ(FirstJsonMember({}, "a"), std::nullopt);
}

} // namespace
