/*
 * Checks how CVendorLookup turns a hardware address into a vendor name from three registry files,
 * oui.csv, mam.csv and oui36.csv, in one folder. Most cases write small registries into a test
 * folder, build the lookup on it, ask for addresses through VendorOf and then read Warning for
 * what could not be loaded. The last test uses the registries installed on the machine instead.
 */
#include "netlog/CVendorLookup.h"

#include "tests/CTestFolder.h"
#include "tests/RequiredTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr const char* kHeader = "Registry,Assignment,Organization Name,Organization Address\r\n";

class CVendorLookupTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // lookup is built. Binary mode keeps the CR LF line ends as given.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    // Must stay declared before m_dir, which is bound to this object's path during construction.
    CTestFolder m_folder{"vendor"};
    const std::filesystem::path& m_dir = m_folder.Path();
};

// Vendor gets only a pointer to the bytes, without a count, so callers pass all six bytes of an
// address.
std::string VendorOf(CVendorLookup& lookup, std::initializer_list<uint8_t> bytes)
{
    return std::string(lookup.Vendor(std::data(bytes)));
}

TEST_F(CVendorLookupTest, TheLongestRegisteredPrefixWins)
{
    // The quoted fields hold a comma in a name and a line break in an address, so a row can span
    // two lines.
    Write("oui.csv", std::string(kHeader) +
                         "MA-L,70B3D5,IEEE Registration Authority,445 Hoes Lane\r\n"
                         "MA-L,F4BD9E,\"Cisco Systems, Inc\",80 West Tasman Drive San Jose CA US \r\n"
                         "MA-L,002272,American Micro-Fuel Device Corp.,\"2181 Buchanan Loop\r\n"
                         "Ferndale, WA\"\r\n");
    Write("mam.csv", std::string(kHeader) + "MA-M,70B3D5A,Twenty-Eight Ltd,somewhere\r\n");
    Write("oui36.csv", std::string(kHeader) + "MA-S,70B3D5F2F,TELEPLATFORMS,\"Polbina st., 3/1 Moscow\"\r\n");
    CVendorLookup lookup(m_dir.string());
    EXPECT_EQ(VendorOf(lookup, {0xF4, 0xBD, 0x9E, 0x01, 0x02, 0x03}), "Cisco Systems, Inc");
    EXPECT_EQ(VendorOf(lookup, {0x00, 0x22, 0x72, 0xff, 0xff, 0xff}), "American Micro-Fuel Device Corp.");
    // The three registries hold prefixes of 6, 7 and 9 hex digits. This address starts with
    // 70B3D5F2F and matches the longest; the next one starts with 70B3D5A but not with F2F, and
    // the third matches only 70B3D5.
    EXPECT_EQ(VendorOf(lookup, {0x70, 0xB3, 0xD5, 0xF2, 0xF0, 0x00}), "TELEPLATFORMS");
    EXPECT_EQ(VendorOf(lookup, {0x70, 0xB3, 0xD5, 0xA1, 0x00, 0x00}), "Twenty-Eight Ltd");
    EXPECT_EQ(VendorOf(lookup, {0x70, 0xB3, 0xD5, 0x11, 0x00, 0x00}), "IEEE Registration Authority");
    EXPECT_EQ(VendorOf(lookup, {0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), "");
    // The locally administered bit: no registry assigned the address.
    EXPECT_EQ(VendorOf(lookup, {0xF6, 0xBD, 0x9E, 0x01, 0x02, 0x03}), "(random)");
    EXPECT_EQ(lookup.Warning(), "");
}

TEST_F(CVendorLookupTest, MissingOrDamagedRegistriesGiveEmptyNamesAndOneWarning)
{
    Write("oui.csv", "this is not a registry\x01\xff\nMA-L,XYZ123,Bad digits,\nMA-L,F4BD9E,Good,\n");
    // A folder under the name of a registry exists but cannot be read as a file, which is reported
    // differently from the absent oui36.csv.
    std::filesystem::create_directories(m_dir / "mam.csv");
    CVendorLookup lookup(m_dir.string());
    EXPECT_EQ(VendorOf(lookup, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}), "");
    EXPECT_EQ(VendorOf(lookup, {0xF4, 0xBD, 0x9E, 0x01, 0x02, 0x03}), "Good") << "good rows still count";
    const std::string warning = lookup.Warning();
    EXPECT_NE(warning.find("oui36.csv (no such file)"), std::string::npos) << warning;
    EXPECT_NE(warning.find("mam.csv (not a regular file)"), std::string::npos) << warning;
    EXPECT_NE(warning.find("oui.csv (2 of its 3 lines are not registry rows)"), std::string::npos) << warning;
    // All three problems are joined into a single line.
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

// Debian's own registries, when installed: a well-known assignment of each size.
TEST_F(CVendorLookupTest, ReadsTheInstalledRegistries)
{
    REQUIRE_MACHINE(std::filesystem::exists("/usr/share/ieee-data/oui.csv"), "ieee-data is not installed");
    CVendorLookup lookup("/usr/share/ieee-data");
    EXPECT_EQ(VendorOf(lookup, {0x00, 0x00, 0x0C, 0x12, 0x34, 0x56}), "Cisco Systems, Inc");
    EXPECT_EQ(lookup.Warning(), "");
}

} // namespace
