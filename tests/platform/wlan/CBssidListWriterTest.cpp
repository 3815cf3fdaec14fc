/*
 * Packs made-up networks into a byte buffer with CBssidListWriter and reads them back through the
 * offsets of the NDIS layout. A list that fits keeps its element blocks whole. One that does not
 * fit has its blocks trimmed down to the security element, and if it is still too big it loses its
 * weakest networks, while the rest stay in the order given.
 */
#include "platform/wlan/CBssidListWriter.h"

#include "platform/base/Gcc12FalsePositives.h"
#include "platform/wlan/NdisLayout.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::vector<BYTE> kRsn = {0x30, 0x14, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00,
                                0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x02, 0x00, 0x00};

// A network as a modern access point beacons it: SSID, rates, RSN, then ~200 bytes of HT, VHT and vendor
// elements the adapter class does not read.
WlanBss Typical(BYTE id, int32_t signal)
{
    WlanBss bss;
    // The id is the last MAC byte, which MacsWritten reads back to tell which networks were kept.
    bss.mac = {0, 0, 0, 0, 0, id};
    bss.signalDbm = signal;
    bss.rssiField = static_cast<uint32_t>(signal);
    // Twelve bytes of fixed fields come before the first element; trimming has to keep them.
    bss.ies.assign(12, 0);
    std::vector<BYTE> ssid = {0x00, 0x08, 'N', 'e', 't', 'w', 'o', 'r', 'k', id};
    bss.ies.insert(bss.ies.end(), ssid.begin(), ssid.end());
    std::vector<BYTE> rates = {0x01, 0x08, 0x82, 0x84, 0x8B, 0x96, 0x24, 0x30, 0x48, 0x6C};
    bss.ies.insert(bss.ies.end(), rates.begin(), rates.end());
    bss.ies.insert(bss.ies.end(), kRsn.begin(), kRsn.end());
    // Eight elements of 2 + 24 bytes make 208, so the block is 12 + 10 + 10 + 22 + 208 = 262 bytes
    // long.
    for (int i = 0; i < 8; ++i) {
        bss.ies.push_back(0xDD);
        bss.ies.push_back(24);
        bss.ies.insert(bss.ies.end(), 24, 0x11);
    }
    return bss;
}

// Entries differ in size, so the walk moves on by the length at the start of each one; the count
// at the head of the list ends it.
std::vector<BYTE> MacsWritten(const BYTE* list)
{
    std::vector<BYTE> ids;
    size_t pos = kListFirstEntryOffset;
    for (uint32_t i = 0; i < GetU32LE(list); ++i) {
        ids.push_back(list[pos + kEntryMacOffset + 5]);
        pos += GetU32LE(list + pos);
    }
    return ids;
}

} // namespace

TEST(CBssidListWriter, WritesEveryFieldLittleEndian)
{
    WlanBss bss = Typical(7, -61);
    // More than the 32 bytes an SSID can have: the length is expected in the entry as given, not
    // cut.
    bss.ssidLength = 40;
    bss.privacy = 1;
    bss.dsConfig = 2437000;
    bss.infrastructureMode = 0;
    BYTE out[1024] = {};
    size_t written = CBssidListWriter::Write({bss}, out, sizeof out);
    const BYTE* entry = out + kListFirstEntryOffset;
    EXPECT_EQ(4 + kEntryFixedSize + bss.ies.size(), written);
    EXPECT_EQ(1u, GetU32LE(out));
    EXPECT_EQ(kEntryFixedSize + bss.ies.size(), GetU32LE(entry + kEntryLengthOffset));
    EXPECT_EQ(7, entry[kEntryMacOffset + 5]);
    EXPECT_EQ(40u, GetU32LE(entry + kEntrySsidLengthOffset));
    EXPECT_EQ(1u, GetU32LE(entry + kEntryPrivacyOffset));
    EXPECT_EQ(static_cast<uint32_t>(-61), GetU32LE(entry + kEntryRssiOffset));
    EXPECT_EQ(2437000u, GetU32LE(entry + kEntryDsConfigOffset));
    EXPECT_EQ(0u, GetU32LE(entry + kEntryInfrastructureModeOffset));
    EXPECT_EQ(bss.ies.size(), GetU32LE(entry + kEntryIeLengthOffset));
    EXPECT_EQ(0, std::memcmp(entry + kEntryIesOffset, bss.ies.data(), bss.ies.size()));
}

GCC_12_FALSE_POSITIVES_BEGIN
TEST(CBssidListWriter, TrimKeepsTheLastSecurityElement)
{
    WlanBss bss = Typical(1, -50);
    std::vector<BYTE> trimmed = CBssidListWriter::TrimElements(bss.ies);
    // 12 + 10 + 10 + 22 = 54 bytes: what stands before the RSN element stays, and the vendor
    // elements after it go.
    EXPECT_EQ(12u + 10 + 10 + kRsn.size(), trimmed.size());
    EXPECT_TRUE(std::equal(kRsn.begin(), kRsn.end(), trimmed.end() - static_cast<ptrdiff_t>(kRsn.size())));
    std::vector<BYTE> withoutSecurity(12, 0);
    withoutSecurity.insert(withoutSecurity.end(), {0x01, 0x02, 0x82, 0x84});
    // With no security element only the fixed fields are left, so 16 bytes become 12.
    EXPECT_EQ(12u, CBssidListWriter::TrimElements(withoutSecurity).size());
    std::vector<BYTE> tooShort(11, 0);
    // A block shorter than its fixed fields comes back unchanged.
    EXPECT_EQ(tooShort, CBssidListWriter::TrimElements(tooShort));
}
GCC_12_FALSE_POSITIVES_END

TEST(CBssidListWriter, CrowdedPlaceLosesItsWeakestNetworks)
{
    std::vector<WlanBss> crowd;
    for (BYTE id = 0; id < 80; ++id)
        crowd.push_back(Typical(id, -40 - id)); // id 0 strongest
    // The weakest network now comes first and the strongest last, so cutting the list off at the
    // end would lose the wrong ones.
    std::swap(crowd[0], crowd[79]);             // the driver's order is not the signal's
    std::vector<BYTE> out(8184);
    size_t written = CBssidListWriter::Write(crowd, out.data(), out.size());
    EXPECT_LE(written, out.size());
    std::vector<BYTE> ids = MacsWritten(out.data());
    // Every network here trims to the same 54 bytes, so one of them gives the entry size; the 4
    // bytes taken off hold the count.
    size_t fits = (out.size() - 4) / (kEntryFixedSize + CBssidListWriter::TrimElements(crowd[1].ies).size());
    ASSERT_EQ(fits, ids.size()) << "every entry trimmed, as many as fit";
    EXPECT_EQ(0, ids.back()) << "strongest kept, in the driver's order";
    // Ids rise as the signal falls, so the kept ones must be exactly those below the number that
    // fits.
    for (BYTE id : ids)
        EXPECT_LT(id, fits);
}

TEST(CBssidListWriter, ListThatFitsIsWrittenWhole)
{
    std::vector<WlanBss> few = {Typical(1, -80), Typical(2, -50)};
    std::vector<BYTE> out(8184);
    size_t written = CBssidListWriter::Write(few, out.data(), out.size());
    EXPECT_EQ(4 + 2 * (kEntryFixedSize + few[0].ies.size()), written);
    // The weaker network stays first: a list that fits is not sorted by signal.
    EXPECT_EQ((std::vector<BYTE>{1, 2}), MacsWritten(out.data()));
}
