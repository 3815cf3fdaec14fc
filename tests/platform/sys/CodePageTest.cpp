/*
 * Checks conversion between bytes and UTF-16 under three different policies. The general functions
 * replace what they cannot convert, with U+FFFD on the way in and a question mark on the way out.
 * File names instead carry undecodable bytes through unchanged, and network names fall back from
 * UTF-8 to a chosen code page and then to Windows-1252. The system code page and the name code
 * page are shared settings, so the tests that switch them put them back at the end.
 */
#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

namespace {

// One decoding case; name also becomes the suffix of the generated test, so it must be unique and
// made of letters, digits or underscores.
struct InCase {
    const char* name;
    UINT codePage;
    std::string bytes;
    std::u16string text;
};

class CodePageIn : public ::testing::TestWithParam<InCase> {};

TEST_P(CodePageIn, DecodesAndKeepsTheRest)
{
    const InCase& c = GetParam();
    EXPECT_EQ(MultiByteToWide(c.codePage, c.bytes), c.text);
}

// A cut-off but otherwise valid sequence yields a single U+FFFD, as with E2 82. Bytes that can
// never begin a valid sequence yield one each: A0 may not follow ED, so ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageIn,
    ::testing::Values(InCase{"Ascii", CP_UTF8, "Cafe", u"Cafe"},
                      InCase{"TwoAndThreeBytes", CP_UTF8, "Caf\xC3\xA9 \xE2\x82\xAC", u"Caf\u00E9 \u20AC"},
                      InCase{"FourBytesBecomeASurrogatePair", CP_UTF8, "\xF0\x9F\x93\xB6", u"\U0001F4F6"},
                      InCase{"StrayContinuationByte", CP_UTF8, "a\x80z", u"a\uFFFDz"},
                      InCase{"TruncatedSequenceAtTheEnd", CP_UTF8, "ab\xE2\x82", u"ab\uFFFD"},
                      InCase{"TruncatedSequenceInTheMiddle", CP_UTF8, "\xE2\x82z", u"\uFFFDz"},
                      InCase{"OverlongSlash", CP_UTF8, "\xC0\xAF/", u"\uFFFD\uFFFD/"},
                      InCase{"EncodedSurrogate", CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      InCase{"BeyondUnicode", CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      InCase{"Windows1252High", CP_WINDOWS_1252, "\x80\x9F\xE9\x81", u"\u20AC\u0178\u00E9\u0081"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, OutgoingUnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(WideToMultiByte(CP_UTF8, u"a\xD800z"), "a?z") << "lone high surrogate";
    EXPECT_EQ(WideToMultiByte(CP_UTF8, u"a\xDC00"), "a?") << "lone low surrogate";
    EXPECT_EQ(WideToMultiByte(CP_UTF8, u"\U0001F4F6"), "\xF0\x9F\x93\xB6");
    EXPECT_EQ(WideToMultiByte(CP_WINDOWS_1252, u"\u20AC\u00E9\u0416x"), "\x80\xE9?x");
}

TEST(CodePage, BufferContractCountsFitsAndRefusesTooSmall)
{
    const char* src = "h\xC3\xA9llo";
    // A length of -1 means the source ends at its NUL, and the result includes the terminator:
    // five characters plus one. A null buffer of size 0 only asks for the size.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, src, -1, nullptr, 0), 6) << "terminator counted";
    WCHAR out[6];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, src, -1, out, 6), 6);
    EXPECT_EQ(std::u16string(out), u"h\u00E9llo");
    // Filled with ones so that even a partial write would show.
    WCHAR small[3] = {1, 1, 1};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, src, -1, small, 3), 0);
    EXPECT_EQ(small[0], 1) << "nothing written when the result does not fit";
    char bytes[8];
    // With an explicit length no terminator is added, so the single character takes just its two
    // UTF-8 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, u"\u00E9", 1, bytes, 8), 2);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, u"\u00E9", 1, bytes, 1), 0);
    EXPECT_EQ(MultiByteToWideChar(1234, src, -1, out, 6), 0) << "unknown code page";
}

TEST(CodePage, SystemCodePageIsUtf8UnlessSwitched)
{
    EXPECT_EQ(GetACP(), CP_UTF8);
    EXPECT_EQ(WideToMultiByte(CP_ACP, u"\u00E9"), "\xC3\xA9");
    SetSystemCodePage(CP_WINDOWS_1252);
    EXPECT_EQ(WideToMultiByte(CP_ACP, u"\u00E9"), "\xE9");
    SetSystemCodePage(4242);
    EXPECT_EQ(GetACP(), CP_WINDOWS_1252) << "an unknown code page is ignored";
    // The setting outlives the test, so UTF-8 is restored for whatever runs next.
    SetSystemCodePage(CP_UTF8);
}

TEST(CodePage, FileNamesOfAnyBytesComeBackUnchanged)
{
    struct Case {
        std::string name;
        std::u16string wide;
    };
    // A byte that is not part of valid UTF-8 becomes U+DC00 plus its value, so E9 turns into
    // U+DCE9. Valid UTF-8 never decodes to a lone low surrogate, which keeps the way back
    // unambiguous.
    for (const Case& c : {
             Case{"caf\xc3\xa9.qdl", u"caf\u00e9.qdl"}, Case{"caf\xe9.qdl", u"caf\xdce9.qdl"}, // Latin-1, not UTF-8
             Case{"\xed\xa0\x80", u"\xdced\xdca0\xdc80"},                                      // an encoded surrogate
             Case{"\xe2\x82", u"\xdce2\xdc82"},                                                // cut short
             Case{"\xf0\x9f\x93\xa1\xff", u"\U0001F4E1\xdcff"}, // a whole one, then a stray byte
             Case{"\xef\xbf\xbd", u"\ufffd"},                   // a real U+FFFD stays one
         }) {
        EXPECT_EQ(FileNameToWide(c.name), c.wide) << c.name;
        EXPECT_EQ(WideToFileName(FileNameToWide(c.name)), c.name) << c.name;
    }
    // The literal is split because b is a hex digit and would otherwise extend the \xd800 escape.
    EXPECT_EQ(WideToFileName(u"a\xd800"
                             u"b\xdc7f"),
              "a?b?")
        << "only U+DC80..U+DCFF stand for bytes";
}

} // namespace

// A network name is UTF-8 when its bytes are well-formed UTF-8, else the legacy code page's, and
// Windows-1252 where that cannot read it: no byte is ever lost.
TEST(CodePage, NetworkNamesAreUtf8OrTheLegacyCodePageAndKeepEveryByte)
{
    struct Case {
        const char* what;
        const char* codePage;
        std::string bytes;
        std::u16string expected;
    };
    // The fallback applies to the whole name, not byte by byte: in ab B2 the last byte is a GBK
    // lead with nothing after it, so the entire name is read again as Windows-1252.
    const Case cases[] = {
        {"UTF-8 stays UTF-8", "", "K\xc3\xa1v\xc3\xa9 \xf0\x9f\x93\xb6", u"K\u00e1v\u00e9 \U0001F4F6"},
        {"a Latin-1 byte is Windows-1252", "", "Caf\xe9 Corvin", u"Caf\u00e9 Corvin"},
        {"the 1252 range 80 to 9F", "", "\x80\x85\x99\x9f", u"\u20ac\u2026\u2122\u0178"},
        {"the five undefined bytes keep their value", "", "\x81\x8d\x8f\x90\x9d", u"\u0081\u008d\u008f\u0090\u009d"},
        {"an overlong UTF-8 form is no UTF-8", "", "\xc0\xaf", u"\u00c0\u00af"},
        {"a GBK name with GBK chosen", "GBK", "\xb2\xe2\xca\xd4", u"\u6d4b\u8bd5"},
        {"UTF-8 wins over the chosen code page", "GBK", "Caf\xc3\xa9", u"Caf\u00e9"},
        {"bytes GBK cannot read are 1252", "GBK", "ab\xb2", u"ab\u00b2"},
        {"a number is a Windows code page", "1250", "\x8a\xe8", u"\u0160\u010d"},
        {"ISO-8859-2", "ISO-8859-2", "\xa9\xe8", u"\u0160\u010d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetNameCodePage(c.codePage));
        WCHAR out[33] = {};
        const size_t units = DecodeNetworkName(c.bytes.data(), c.bytes.size(), out, 32);
        EXPECT_EQ(std::u16string(out, units), c.expected);
    }
    // The loop ended on another code page, so GBK is chosen afresh before the refusals are tried.
    ASSERT_TRUE(SetNameCodePage("GBK"));
    EXPECT_FALSE(IsKnownNameCodePage("NO-SUCH-CODE-PAGE"));
    EXPECT_FALSE(SetNameCodePage("NO-SUCH-CODE-PAGE"));
    WCHAR out[4] = {};
    EXPECT_EQ(DecodeNetworkName("\xca\xd4", 2, out, 4), 1u) << "a refused name leaves GBK in force";
    ASSERT_TRUE(SetNameCodePage(""));
    // The same two bytes are one GBK character but two Windows-1252 ones, so the count tells which
    // code page is in force.
    EXPECT_EQ(DecodeNetworkName("\xca\xd4", 2, out, 4), 2u);
}
