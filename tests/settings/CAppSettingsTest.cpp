/*
 * Tests the settings object against the process-wide registry store. Values go in through SetInt
 * and SetString or straight into the store as raw bytes, pass through Load and Save, and are
 * compared as numbers, strings or stored values. Load fills in a default for each value that is
 * missing or does not fit, and Save writes to the store and, once one is opened, to its file. The
 * fixture swaps in a fresh store around each test, since the tests share that one object.
 */
#include "settings/CAppSettings.h"

#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const WString kKey = u"Software\\Quendal";

// Builds the little-endian bytes of a REG_DWORD: 266 is 0x010A and becomes 0A 01 00 00.
CRegistryStore::Value Dword(uint32_t value)
{
    return {REG_DWORD, {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}};
}

// "a" and half of a second character.
CRegistryStore::Value OddText()
{
    return {REG_SZ, {'a', 0, 'b'}};
}

// Stores each UTF-16 unit low byte first. The two zero bytes of the terminator are optional, so
// that a test can build a value whose data ends right after its last character.
CRegistryStore::Value Text(WStringView text, bool terminated = true)
{
    CRegistryStore::Value value{REG_SZ, {}};
    for (WCHAR unit : text) {
        value.data.push_back(BYTE(unit));
        value.data.push_back(BYTE(unit >> 8));
    }
    if (terminated)
        value.data.insert(value.data.end(), {0, 0});
    return value;
}

std::vector<int32_t> AllInts(const CAppSettings& settings)
{
    std::vector<int32_t> values;
    for (int i = 0; i < CAppSettings::kIntCount; ++i) {
        // A value no test stores, so a getter that reports success without writing its output
        // shows up in the comparison.
        int32_t value = -999;
        EXPECT_TRUE(settings.GetInt(i, &value));
        values.push_back(value);
    }
    return values;
}

WString AdapterOf(const CAppSettings& settings)
{
    WString name = u"unset";
    EXPECT_TRUE(settings.GetString(Adapter, &name));
    return name;
}

class CAppSettingsTest : public ::testing::Test {
protected:
    // Replacing the whole store drops its values and its link to a file, so nothing from one test
    // reaches the next or stays behind after the last.
    void SetUp() override { PlatformRegistry() = CRegistryStore(); }
    void TearDown() override { PlatformRegistry() = CRegistryStore(); }

    CAppSettings m_settings;
};

TEST_F(CAppSettingsTest, ValuesAreZeroAndEmptyUntilLoad)
{
    EXPECT_EQ(AllInts(m_settings), std::vector<int32_t>(7, 0));
    EXPECT_EQ(AdapterOf(m_settings), u"");
}

TEST_F(CAppSettingsTest, MissingKeyLoadsDefaultsAndSaveCreatesAllEight)
{
    EXPECT_TRUE(m_settings.Load());
    // In index order; index 0 is the font size, 1 the scan speed and 4 the sound switch, as the
    // named values below confirm.
    EXPECT_EQ(AllInts(m_settings), (std::vector<int32_t>{12, 2, 0, 0, 1, 0, 0}));
    EXPECT_EQ(AdapterOf(m_settings), u"");
    // Loading only reads: the key does not exist until Save writes it.
    EXPECT_FALSE(PlatformRegistry().KeyExists(kKey));

    EXPECT_TRUE(m_settings.Save());
    const CRegistryStore& store = PlatformRegistry();
    EXPECT_EQ(store.Query(kKey, u"FontSize"), Dword(12));
    EXPECT_EQ(store.Query(kKey, u"ScanSpeed"), Dword(2));
    EXPECT_EQ(store.Query(kKey, u"HideWEP"), Dword(0));
    EXPECT_EQ(store.Query(kKey, u"HidePeer"), Dword(0));
    EXPECT_EQ(store.Query(kKey, u"SoundOff"), Dword(1));
    EXPECT_EQ(store.Query(kKey, u""), Dword(0));
    EXPECT_EQ(store.Query(kKey, u"Language"), Dword(0));
    EXPECT_EQ(store.Query(kKey, u"Adapter"), Text(u""));
    EXPECT_FALSE(store.Query(kKey, u"GpsOff")) << "GpsOff lives in the unnamed value only";
    EXPECT_FALSE(store.Query(kKey, u"SsidCodePage")) << "no code page chosen, none written";
}

TEST_F(CAppSettingsTest, SavedValuesLoadBackUnchanged)
{
    // The scan speed of -1 lies outside the steps 1 to 5 and still has to come back as -1. Load
    // does not correct it; ScanPeriod deals with such values when asked.
    const std::vector<int32_t> stored{20, -1, 1, 1, 0, 1, 14};
    for (int i = 0; i < CAppSettings::kIntCount; ++i)
        ASSERT_TRUE(m_settings.SetInt(i, stored[i]));
    ASSERT_TRUE(m_settings.SetString(Adapter, u"wlan0"));
    ASSERT_TRUE(m_settings.SetString(SsidCodePage, u"GBK"));
    ASSERT_TRUE(m_settings.Save());
    EXPECT_EQ(PlatformRegistry().Query(kKey, u""), Dword(1));

    // A second object, so the values can only have come from the store.
    CAppSettings loaded;
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(AllInts(loaded), stored);
    EXPECT_EQ(AdapterOf(loaded), u"wlan0");
    WString codePage;
    EXPECT_TRUE(loaded.GetString(SsidCodePage, &codePage));
    EXPECT_EQ(codePage, u"GBK");
}

TEST_F(CAppSettingsTest, ValuesOfAnyTypeAreReadByTheirBytes)
{
    struct Case {
        const char* what;
        CRegistryStore::Value value;
        int32_t expected;
    };
    // The stored type is ignored and up to four bytes are read as a little-endian number, with
    // absent high bytes as zero. "1" with its terminator is 31 00 00 00, which is 49. "99" with
    // its terminator takes six bytes, so the default font size of 12 applies.
    const Case cases[] = {
        {"REG_SZ \"1\" is four bytes, 0x31 0 0 0", Text(u"1"), 49},
        {"a negative DWORD", Dword(0xFFFFFFFF), -1},
        {"four binary bytes, little-endian", {REG_BINARY, {0x0A, 0x01, 0, 0}}, 266},
        {"data longer than four bytes gives the default", Text(u"99"), 12},
        {"two bytes are the number's low bytes", {REG_BINARY, {0x10, 0x00}}, 16},
    };
    for (const Case& c : cases) {
        PlatformRegistry() = CRegistryStore();
        PlatformRegistry().Set(kKey, u"FontSize", c.value);
        CAppSettings settings;
        settings.Load();
        int32_t fontSize = 0;
        settings.GetInt(FontSize, &fontSize);
        EXPECT_EQ(fontSize, c.expected) << c.what;
    }
}

TEST_F(CAppSettingsTest, AdapterNameMustFitItsBufferWithTheTerminator)
{
    struct Case {
        const char* what;
        CRegistryStore::Value value;
        WString expected;
    };
    // The name buffer holds 64 units including the terminator, so 63 characters are the most that
    // fit. 64 characters stored without a terminator fill 128 bytes exactly and are still refused,
    // because no room is left for the zero.
    const WString longest(63, u'a');
    // The explicit length of 5 keeps the characters behind the embedded zero in the stored bytes.
    // The three-byte value gives an empty name, so even its complete first character is not kept.
    // Dword(0x41) is 41 00 00 00, which reads as "A" followed by a terminator.
    const Case cases[] = {
        {"63 characters fit", Text(longest), longest},
        {"64 characters are too long", Text(longest + u"a"), u""},
        {"64 characters without a terminator are too long", Text(longest + u"a", false), u""},
        {"100 characters are too long", Text(WString(100, u'x')), u""},
        {"the text ends at its first zero", Text(WString(u"ab\0cd", 5)), u"ab"},
        {"an odd trailing byte is no character", OddText(), u""},
        {"a DWORD holding a short text", Dword(0x41), u"A"},
    };
    for (const Case& c : cases) {
        PlatformRegistry() = CRegistryStore();
        PlatformRegistry().Set(kKey, u"Adapter", c.value);
        CAppSettings settings;
        // With a name already set, an empty result proves that Load replaces the old name when the
        // stored one does not fit, instead of leaving it in place.
        ASSERT_TRUE(settings.SetString(Adapter, u"previous"));
        settings.Load();
        EXPECT_EQ(AdapterOf(settings), c.expected) << c.what;
    }
}

TEST_F(CAppSettingsTest, LoadGivesDefaultsForMissingValuesOfAnExistingKey)
{
    PlatformRegistry().Set(kKey, u"ScanSpeed", Dword(5));
    m_settings.Load();
    EXPECT_EQ(AllInts(m_settings), (std::vector<int32_t>{12, 5, 0, 0, 1, 0, 0}));
}

TEST_F(CAppSettingsTest, IndexesOutsideTheTableAreRefused)
{
    // Refused calls must not write to the output, which is why value and name start with
    // recognisable contents. Index 7 is the first past the numbers, and index 2 the first past the
    // two strings.
    int32_t value = 77;
    for (int index : {-1, 7, 1000}) {
        EXPECT_FALSE(m_settings.GetInt(index, &value)) << index;
        EXPECT_FALSE(m_settings.SetInt(index, 5)) << index;
    }
    EXPECT_EQ(value, 77);

    WString name = u"kept";
    for (int index : {-1, 2}) {
        EXPECT_FALSE(m_settings.GetString(index, &name)) << index;
        EXPECT_FALSE(m_settings.SetString(index, u"x")) << index;
    }
    EXPECT_EQ(name, u"kept");
}

TEST_F(CAppSettingsTest, ScanPeriodFollowsTheSpeedStep)
{
    // Steps 1 to 5 each have their own period. Any other number gets 1000, the period of step 3,
    // so a damaged setting still yields a usable period.
    const std::pair<int32_t, uint32_t> cases[] = {{1, 500},  {2, 750},  {3, 1000}, {4, 2000},
                                                  {5, 4000}, {0, 1000}, {6, 1000}, {-1, 1000}};
    for (auto [speed, period] : cases) {
        m_settings.SetInt(ScanSpeed, speed);
        EXPECT_EQ(m_settings.ScanPeriod(), period) << "speed " << speed;
    }
}

// A registry file whose folder is a plain file can never be written, even by root.
TEST_F(CAppSettingsTest, SaveReportsAFileThatCannotBeWritten)
{
    std::filesystem::path notAFolder = std::filesystem::path(::testing::TempDir()) / "quendal-settings-not-a-folder";
    std::ofstream(notAFolder).put('x');
    // Open succeeds although the file cannot exist; the failure only appears when Save tries to
    // write it.
    ASSERT_TRUE(PlatformRegistry().Open((notAFolder / "registry.reg").string()));
    m_settings.Load();
    EXPECT_FALSE(m_settings.Save());
    std::filesystem::remove(notAFolder);
}

TEST_F(CAppSettingsTest, SaveWritesTheRegistryFile)
{
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "quendal-settings-test.reg";
    // Removes what an interrupted earlier run may have left, so Open starts without old values.
    std::filesystem::remove(file);
    ASSERT_TRUE(PlatformRegistry().Open(file.string()));
    m_settings.Load();
    m_settings.SetInt(GpsOff, 1);
    ASSERT_TRUE(m_settings.Save());

    // Reading through a separate store proves that the value reached the file and not just the
    // memory of the shared store.
    CRegistryStore reread;
    ASSERT_TRUE(reread.Open(file.string()));
    EXPECT_EQ(reread.Query(kKey, u""), Dword(1));
    std::filesystem::remove(file);
}

} // namespace
