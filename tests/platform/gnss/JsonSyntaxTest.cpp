/*
 * Runs IsWellFormedJson over literal documents it must accept and others it must refuse, printing
 * the document when an expectation fails. The checker only answers yes or no, so each refused
 * entry carries its own defect.
 */
#include "platform/gnss/JsonSyntax.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    // Both strings are balanced, so depth alone decides: exactly kMaxJsonDepth nested arrays pass
    // and one more level is refused.
    const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    const std::string notTooDeep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(IsWellFormedJson(notTooDeep));
    // These are std::string, not char pointers, so the entry built with length 8 keeps the NUL
    // after its seven visible characters; trailing bytes must be refused too.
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

} // namespace
