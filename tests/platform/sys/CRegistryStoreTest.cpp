/*
 * Exercises a registry kept in memory and stored as .reg text. The first tests need no disk: they
 * compare Serialize with the exact export text, feed it back through Parse and try malformed
 * input. The fixture tests go through Open, Set and Save on a path in a test folder, then open a
 * second store to see what really reached the file. Much of their concern is a file that cannot be
 * parsed: Open reports it and leaves it in place, and the next Save moves it to a spare name
 * before writing.
 */
#include "platform/sys/CRegistryStore.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Stores the number low byte first, as registry data holds it: 12 becomes 0c 00 00 00, while the
// text form shows it as dword:0000000c.
CRegistryStore::Value Dword(DWORD v)
{
    return {REG_DWORD,
            {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)}};
}

// Encodes text as UTF-16 with the low byte first and appends a two-byte terminator, so u"1"
// becomes 31 00 00 00. The terminator is part of the data and counts when values are compared.
CRegistryStore::Value Sz(std::u16string_view text)
{
    CRegistryStore::Value v{REG_SZ, {}};
    for (char16_t c : text) {
        v.data.push_back(static_cast<BYTE>(c));
        v.data.push_back(static_cast<BYTE>(c >> 8));
    }
    v.data.insert(v.data.end(), {0, 0});
    return v;
}

class CRegistryStoreFile : public ::testing::Test {
protected:
    void SetUp() override { path = (dir / "registry.reg").string(); }

    CTestFolder m_folder{"reg"};
    const std::filesystem::path& dir = m_folder.Path();
    std::string path;
};

TEST(CRegistryStore, SerializesInTheExportLayout)
{
    CRegistryStore store;
    // The empty name is the key's default value, which the text writes as @ without quotes.
    store.Set(u"Software\\Quendal", u"", Dword(1));
    store.Set(u"Software\\Quendal", u"FontSize", Dword(12));
    store.Set(u"Software\\Quendal", u"Adapter", Sz(u"wlan0"));
    store.Set(u"Software\\Quendal", u"Odd", {REG_SZ, {0x41, 0x00}}); // no terminator: kept as bytes
    // Binary data is written as plain hex, while other types without a readable form carry their
    // type number in parentheses, as in hex(1).
    store.Set(u"Software\\Quendal", u"Bin", {REG_BINARY, {1, 2, 0xff}});
    EXPECT_EQ(store.Serialize(), "Windows Registry Editor Version 5.00\n"
                                 "\n[HKEY_LOCAL_MACHINE\\Software\\Quendal]\n"
                                 "@=dword:00000001\n"
                                 "\"FontSize\"=dword:0000000c\n"
                                 "\"Adapter\"=\"wlan0\"\n"
                                 "\"Odd\"=hex(1):41,00\n"
                                 "\"Bin\"=hex:01,02,ff\n");
}

TEST(CRegistryStore, EveryValueRoundTripsThroughTheFileText)
{
    CRegistryStore store;
    // Picked for what the text form can lose: quotes and backslashes need escapes, a newline would
    // split the line, a lone surrogate has no UTF-8 form, and empty data and an unknown type must
    // keep their type and length.
    const std::vector<std::pair<std::u16string, CRegistryStore::Value>> values = {
        {u"", Dword(0xFFFFFFFF)},
        {u"Negative", Dword(static_cast<DWORD>(-1))},
        {u"Adapter", Sz(u"Quote\" and \\ back\u00E9")},
        {u"Line", Sz(u"two\nlines")},
        {u"Empty", Sz(u"")},
        {u"Lone", Sz(u"\xD800")},
        {u"Multi", {REG_MULTI_SZ, {0x61, 0, 0, 0, 0, 0}}},
        {u"NoData", {REG_BINARY, {}}},
        {u"Type99", {0x99, {7}}},
        {u"FontSize", {REG_SZ, {0x31, 0, 0, 0}}},
    };
    for (const auto& [name, value] : values)
        store.Set(u"Software\\Quendal", name, value);
    CRegistryStore copy;
    std::string error;
    ASSERT_TRUE(copy.Parse(store.Serialize(), &error)) << error;
    for (const auto& [name, value] : values) {
        // The key is asked for in another letter case than it was set with, so this also proves
        // that key lookup ignores case.
        auto read = copy.Query(u"software\\QUENDAL", name);
        ASSERT_TRUE(read.has_value()) << std::string(name.begin(), name.end());
        EXPECT_EQ(*read, value) << std::string(name.begin(), name.end());
    }
}

TEST(CRegistryStore, ParseRefusesGarbageWithTheLineAndKeepsTheStore)
{
    const char* bad[] = {
        "\"FontSize\"=dword:0000000c\n",                      // value before a key
        "[HKEY_LOCAL_MACHINE\\Software\\Quendal\n",           // unclosed key
        "[HKEY_CURRENT_USER\\Software]\n",                    // another root
        "[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:123\n",         // short dword
        "[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:1234567g\n",    // not hex
        "[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex:0,\n",            // broken hex list
        "[HKEY_LOCAL_MACHINE\\A]\n\"X=\"1\"\n",               // unterminated name
        "[HKEY_LOCAL_MACHINE\\A]\n\"X\"=\"bad\\escape\"\n",   // unknown escape
        "[HKEY_LOCAL_MACHINE\\A]\nX=1\n",                     // unquoted name
        "[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex(123456789):00\n", // absurd type
        "\xff\xfe[\0\0",                                      // binary
    };
    for (const char* text : bad) {
        CRegistryStore store;
        // A value set beforehand shows that a failed Parse leaves the old contents alone, even
        // when some lines were good before the bad one.
        store.Set(u"Keep", u"V", Dword(5));
        std::string error;
        EXPECT_FALSE(store.Parse(text, &error)) << text;
        EXPECT_TRUE(error.starts_with("line ")) << error;
        EXPECT_TRUE(store.Query(u"Keep", u"V").has_value());
    }
}

TEST(CRegistryStore, ParseAcceptsCommentsContinuationsAndCrLf)
{
    CRegistryStore store;
    std::string error;
    // The backslash at the end of the line joins the hex list to the next one, whose leading
    // spaces are skipped, giving the bytes 1 and 2.
    ASSERT_TRUE(
        store.Parse("REGEDIT4\r\n; a comment\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"B\"=hex:01,\\\r\n  02\r\n", &error))
        << error;
    EXPECT_EQ(store.Query(u"K", u"B")->data, (std::vector<BYTE>{1, 2}));
}

TEST_F(CRegistryStoreFile, MissingFileIsAnEmptyStoreAndSaveCreatesIt)
{
    CRegistryStore store;
    // A file that does not exist counts as success, unlike one that exists but cannot be parsed.
    EXPECT_TRUE(store.Open(path));
    EXPECT_FALSE(store.KeyExists(u"Software\\Quendal"));
    store.Set(u"Software\\Quendal", u"FontSize", Dword(12));
    ASSERT_TRUE(store.Save());
    CRegistryStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(*again.Query(u"Software\\Quendal", u"FontSize"), Dword(12));
}

TEST_F(CRegistryStoreFile, AnUnreadableFileIsKeptAsideNotDestroyed)
{
    const std::string garbage = "this is not a registry file\n";
    std::ofstream(path) << garbage;
    CRegistryStore store;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Open(path));
    std::string said = testing::internal::GetCapturedStderr();
    // The message on stderr must name both the file and the offending line.
    EXPECT_NE(said.find(path), std::string::npos);
    EXPECT_NE(said.find("line 1"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), garbage) << "opening never rewrites the file";
    store.Set(u"Software\\Quendal", u"FontSize", Dword(14));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(path + ".bad"), garbage);
    CRegistryStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(*again.Query(u"Software\\Quendal", u"FontSize"), Dword(14));
}

// Opens an unreadable file at path (quietly) and saves one value: what a start and a settings change do.
bool OpenUnreadableAndSave(const std::string& path, CRegistryStore* store, std::string* said)
{
    // One capture spans Open and Save, so said receives the messages of both; it has to end before
    // the return, or the next capture could not start.
    testing::internal::CaptureStderr();
    store->Open(path);
    store->Set(u"Software\\Quendal", u"FontSize", Dword(14));
    bool saved = store->Save();
    *said = testing::internal::GetCapturedStderr();
    return saved;
}

TEST_F(CRegistryStoreFile, EveryUnreadableFileIsKeptUnderAFreeNumberedName)
{
    std::string said;
    // Each round truncates the good settings saved by the previous one and starts with a new
    // store, so the damaged files land in turn under .bad, .bad.1 and .bad.2.
    for (const char* garbage : {"first damage\n", "second damage\n", "third damage\n"}) {
        std::ofstream(path) << garbage;
        CRegistryStore store;
        ASSERT_TRUE(OpenUnreadableAndSave(path, &store, &said)) << said;
    }
    std::filesystem::create_directory(path + ".bad.3"); // taken, by a folder: skipped, never replaced
    std::ofstream(path) << "fourth damage\n";
    CRegistryStore store;
    ASSERT_TRUE(OpenUnreadableAndSave(path, &store, &said)) << said;
    EXPECT_EQ(ReadBytes(path + ".bad"), "first damage\n");
    EXPECT_EQ(ReadBytes(path + ".bad.1"), "second damage\n");
    EXPECT_EQ(ReadBytes(path + ".bad.2"), "third damage\n");
    EXPECT_TRUE(std::filesystem::is_directory(path + ".bad.3"));
    EXPECT_EQ(ReadBytes(path + ".bad.4"), "fourth damage\n");
}

TEST_F(CRegistryStoreFile, WhenTheUnreadableFileCannotBeMovedNothingIsWritten)
{
    const std::string garbage = "damaged\n";
    std::ofstream(path) << garbage;
    std::ofstream(path + ".bad") << "kept";
    // Together with .bad this occupies 1000 names, .bad.1 to .bad.999, and leaves Save no free
    // one. It must then give up rather than overwrite the damaged file.
    for (int number = 1; number < 1000; ++number)
        std::ofstream(path + ".bad." + std::to_string(number)) << "kept";
    CRegistryStore store;
    std::string said;
    EXPECT_FALSE(OpenUnreadableAndSave(path, &store, &said));
    EXPECT_EQ(ReadBytes(path), garbage);
    EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;

    // A later Save on the same store still fails, but stays silent because the reason has already
    // been printed.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once";
    EXPECT_EQ(ReadBytes(path), garbage);
}

TEST_F(CRegistryStoreFile, OnlyTheFileThatFailedToParseIsMovedAside)
{
    // Two instances start on one unreadable file; the first to save leaves good settings, which the
    // second must not take for the unreadable file.
    std::ofstream(path) << "damaged\n";
    CRegistryStore first, second;
    std::string said;
    testing::internal::CaptureStderr();
    // The second store meets the damage before the first one moves it away, so by the time it
    // saves, its memory of the file is out of date.
    second.Open(path);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(OpenUnreadableAndSave(path, &first, &said));
    second.Set(u"Software\\Quendal", u"Language", Dword(3));
    ASSERT_TRUE(second.Save());
    EXPECT_EQ(ReadBytes(path + ".bad"), "damaged\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".bad.1")) << "the first instance's good file stayed";
}

TEST_F(CRegistryStoreFile, APathThatIsNoRegularFileIsNeitherReadNorWritten)
{
    // Opening a FIFO for reading normally blocks until a writer appears, so a store that opened
    // the path without checking its type would hang here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CRegistryStore store;
    std::string said;
    EXPECT_FALSE(OpenUnreadableAndSave(path, &store, &said)) << "a FIFO is refused at once, never waited on";
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(CRegistryStoreFile, SaveLeavesNoTemporaryFileBehind)
{
    CRegistryStore store;
    store.Open(path);
    store.Set(u"K", u"V", Dword(1));
    ASSERT_TRUE(store.Save());
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
