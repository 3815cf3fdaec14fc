/*
 * Checks the decoder against byte lists that the platform's own CBssidListWriter lays out. Most
 * tests start from Network(), change the fields they are about, and let ListOf turn the networks
 * into the bytes a driver would return; DecodeOne or DecodeAll then reads them back. The damage
 * cases overwrite or shorten those bytes afterwards, through the offsets of the list layout. The
 * RSSI and channel tests need no list and call the decoder's two conversions directly.
 */
#include "wifi/CBssidListDecoder.h"

#include "platform/base/WString.h"
#include "platform/wlan/CBssidListWriter.h"
#include "platform/wlan/NdisLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const std::vector<BYTE> kFixed(12, 0);
// The second byte counts what follows it: 0x14 is 20, so the whole element is 22 bytes.
const std::vector<BYTE> kRsn = {0x30, 0x14, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00,
                                0x0F, 0xAC, 0x04, 0x01, 0x00, 0x00, 0x0F, 0xAC, 0x02, 0x00, 0x00};
// kWpa and kNotWpa differ only in the byte after 00 50 F2, 01 against 02, so matching those three
// bytes alone would take both for WPA.
const std::vector<BYTE> kWpa = {0xDD, 0x08, 0x00, 0x50, 0xF2, 0x01, 0x01, 0x00, 0x00, 0x00};
const std::vector<BYTE> kNotWpa = {0xDD, 0x08, 0x00, 0x50, 0xF2, 0x02, 0x01, 0x00, 0x00, 0x00};

std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Tests that need the length to disagree with the name set ssidLength afterwards. The copy has no
// bound of its own, so a name must fit the ssid array. The element block holds just the 12 fixed
// bytes, which leaves security to the privacy field.
WlanBss Network(const std::string& name = "Cafe")
{
    WlanBss bss;
    bss.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::copy(name.begin(), name.end(), bss.ssid.begin());
    bss.ssidLength = static_cast<uint32_t>(name.size());
    bss.rssiField = static_cast<uint32_t>(-60);
    bss.dsConfig = 2437000;
    bss.ies = kFixed;
    return bss;
}

std::vector<BYTE> ListOf(const std::vector<WlanBss>& list)
{
    std::vector<BYTE> bytes(8184);
    // Cutting to the count Write returns makes list.size() the number of bytes returned; the
    // cut-short case takes off one byte and relies on the last entry ending exactly there.
    bytes.resize(CBssidListWriter::Write(list, bytes.data(), bytes.size()));
    return bytes;
}

ScanEntry DecodeOne(const std::vector<BYTE>& list)
{
    ScanEntry entry{};
    // EXPECT rather than ASSERT, since ASSERT returns without a value and compiles only in void
    // functions.
    EXPECT_EQ(1u, CBssidListDecoder::DecodeAll(list.data(), list.size(), &entry, 1));
    return entry;
}

WString Name(const ScanEntry& entry)
{
    return WStrFromBuffer(entry.ssid, SCAN_SSID_CHARS);
}

// Points at the Length field of the first entry. Resizing the list may invalidate the pointer, so
// a damage case writes first and resizes last.
BYTE* FirstEntry(std::vector<BYTE>& list)
{
    return list.data() + kListFirstEntryOffset;
}

} // namespace

TEST(CBssidListDecoder, DecodesTheFieldsOfOneEntry)
{
    WlanBss bss = Network();
    bss.infrastructureMode = 0;
    bss.privacy = 1;
    ScanEntry entry = DecodeOne(ListOf({bss}));
    EXPECT_EQ(0, std::memcmp(entry.bssid, bss.mac.data(), 6));
    EXPECT_EQ(u"Cafe", Name(entry));
    EXPECT_EQ(-60, entry.rssi);
    EXPECT_EQ(6u, entry.channel);
    EXPECT_EQ(0u, entry.infrastructureMode);
    EXPECT_EQ(SECURITY_WEP, entry.security);
}

TEST(CBssidListDecoder, NamesFromTheNameBytesAndTheirLength)
{
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t ssidLength;
        WString expected;
    };
    const std::string forty(40, 'x');
    // Length 0 alone does not make a network hidden: the MAC form appears when the name bytes are
    // empty too. Otherwise the name ends at its length, at 32 bytes or at the first zero,
    // whichever comes first.
    const Case cases[] = {
        {"hidden network gets the MAC form", "", 0, u"NoName-001a2b3c4d5e"},
        {"length 0 with bytes reads all 32", "Cafe", 0, u"Cafe"},
        {"length 5 takes at most 5", "CafeNero", 5, u"CafeN"},
        {"stops at the first zero byte", std::string("Ca\0fe", 5), 5, u"Ca"},
        {"length 40 takes the first 32", forty.substr(0, 32), 40, WString(32, u'x')},
        {"32 bytes fill the field", std::string(32, 'y'), 32, WString(32, u'y')},
        {"a name that is no UTF-8 is Windows-1252", "Caf\xe9", 4, u"Caf\u00e9"},
        {"32 bytes of 1252 fill the field", std::string(32, '\xe9'), 32, WString(32, u'\u00e9')},
        {"UTF-8 name is converted", "K\xc3\xa1v\xc3\xa9", 6, u"K\u00e1v\u00e9"},
    };
    for (const Case& c : cases) {
        WlanBss bss = Network(c.bytes);
        bss.ssidLength = c.ssidLength;
        std::vector<BYTE> list = ListOf({bss});
        // The scan tick reuses its array, so the slot still holds an earlier entry's bytes; the name
        // must come out zero-terminated even when it has all 32 characters.
        ScanEntry entry;
        std::memset(&entry, 0xAB, sizeof entry);
        ASSERT_EQ(1u, CBssidListDecoder::DecodeAll(list.data(), list.size(), &entry, 1)) << c.what;
        // Reads up to the terminator instead of using Name(), whose bound could hide a missing
        // zero.
        EXPECT_EQ(c.expected, WString(entry.ssid)) << c.what;
    }
}

TEST(CBssidListDecoder, RssiInEitherLayout)
{
    // Both negative fields end in 0xFF, so that byte alone cannot tell the layouts apart. The
    // upper half of the first is 0xFFC4, which is -60; the upper half of the second is 0xFFFF, and
    // its value is the whole 0xFFFFFFC4.
    const BYTE sixteenBit[4] = {0x00, 0x00, 0xC4, 0xFF};
    const BYTE thirtyTwoBit[4] = {0xC4, 0xFF, 0xFF, 0xFF};
    const BYTE positive[4] = {0x00, 0x00, 0x10, 0x00};
    EXPECT_EQ(-60, CBssidListDecoder::RssiFromField(sixteenBit));
    EXPECT_EQ(-60, CBssidListDecoder::RssiFromField(thirtyTwoBit));
    EXPECT_EQ(0x100000, CBssidListDecoder::RssiFromField(positive)) << "byte 3 not 0xFF: 32-bit layout";
}

TEST(CBssidListDecoder, ChannelFromDsConfig)
{
    // Values up to 14 pass through; the larger ones fit (value - 2407000) / 5000 in unsigned
    // 32-bit arithmetic, rounded down. 2484000 gives 15.4 and so 15, 5180000 gives 554.6 and so
    // 554, and 15 wraps below zero to 4292560311, hence 858512.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0},       {6, 6},        {14, 14},     {2412000, 1},
                                                   {2437000, 6}, {2484000, 15}, {15, 858512}, {5180000, 554}};
    for (auto [dsConfig, channel] : cases)
        EXPECT_EQ(channel, CBssidListDecoder::ChannelFromDsConfig(dsConfig)) << dsConfig;
}

TEST(CBssidListDecoder, SecurityFromTheElements)
{
    std::vector<BYTE> rsn42 = kRsn;
    rsn42[1] = 40;
    rsn42.resize(42, 0);
    // With its two header bytes this element spans 256 bytes and the next one 257. A step kept in
    // a single byte would wrap to 0 or 1 and lose the element behind it.
    std::vector<BYTE> long254 = {0xDD, 254};
    long254.resize(256, 0);
    std::vector<BYTE> long255 = {0x30, 255};
    long255.resize(257, 0);
    struct Case {
        const char* what;
        uint32_t privacy;
        std::vector<BYTE> ies;
        uint32_t expected;
    };
    // The last matching element decides, so swapping RSN and WPA swaps the result. Where none
    // matches, Privacy stands: 1 reads as WEP, 0 as open. An element that claims more bytes than
    // remain ends the scan but keeps what was found before it.
    const Case cases[] = {
        {"no element block keeps Privacy", 1, {}, SECURITY_WEP},
        {"11 bytes keep Privacy", 1, std::vector<BYTE>(11, 0), SECURITY_WEP},
        {"only fixed fields keep Privacy", 0, kFixed, SECURITY_OPEN},
        {"RSN of 22 bytes gives WPA2", 1, Concat({kFixed, kRsn}), SECURITY_WPA2},
        {"RSN then WPA gives WPA", 1, Concat({kFixed, kRsn, kWpa}), SECURITY_WPA},
        {"WPA then RSN gives WPA2", 1, Concat({kFixed, kWpa, kRsn}), SECURITY_WPA2},
        {"vendor 00 50 F2 02 is not WPA", 1, Concat({kFixed, kNotWpa}), SECURITY_WEP},
        {"RSN of 42 bytes is not inspected", 1, Concat({kFixed, rsn42}), SECURITY_WEP},
        {"length 254 skipped, scan goes on", 1, Concat({kFixed, long254, kRsn}), SECURITY_WPA2},
        {"length 255 skipped, scan goes on", 1, Concat({kFixed, long255, kWpa}), SECURITY_WPA},
        {"element past the block stops", 1, Concat({kFixed, kRsn, {0xDD, 0x10, 0x00}}), SECURITY_WPA2},
    };
    for (const Case& c : cases) {
        WlanBss bss = Network();
        bss.privacy = c.privacy;
        bss.ies = c.ies;
        EXPECT_EQ(c.expected, DecodeOne(ListOf({bss})).security) << c.what;
    }
}

TEST(CBssidListDecoder, WalkStopsAtTheCallersCapacity)
{
    std::vector<BYTE> list = ListOf({Network("a"), Network("b"), Network("c")});
    ScanEntry entries[2]{};
    EXPECT_EQ(2u, CBssidListDecoder::DecodeAll(list.data(), list.size(), entries, 2));
    EXPECT_EQ(u"b", Name(entries[1]));
}

TEST(CBssidListDecoder, DamagedListsYieldTheEntriesBeforeTheDamage)
{
    struct Case {
        const char* what;
        void (*damage)(std::vector<BYTE>& list);
        size_t expected;
    };
    // Each entry is kEntryFixedSize plus 12 element bytes long, so adding that sum to the first
    // entry reaches the Length of the second. Damage there still yields the first entry; damage in
    // the first yields none.
    const Case cases[] = {
        {"intact", [](std::vector<BYTE>&) {}, 3},
        {"NumberOfItems below the entries", [](std::vector<BYTE>& l) { PutU32LE(l.data(), 2); }, 2},
        {"NumberOfItems above the entries", [](std::vector<BYTE>& l) { PutU32LE(l.data(), 1000000); }, 3},
        {"last entry cut short", [](std::vector<BYTE>& l) { l.resize(l.size() - 1); }, 2},
        {"list shorter than NumberOfItems", [](std::vector<BYTE>& l) { l.resize(2); }, 0},
        {"Length 0 on the second entry",
         [](std::vector<BYTE>& l) { PutU32LE(FirstEntry(l) + kEntryFixedSize + 12, 0); }, 1},
        {"Length below the fixed fields",
         [](std::vector<BYTE>& l) { PutU32LE(FirstEntry(l) + kEntryFixedSize + 12, 115); }, 1},
        {"element block past the bytes returned",
         [](std::vector<BYTE>& l) { PutU32LE(FirstEntry(l) + kEntryIeLengthOffset, 100000); }, 0},
        {"Length past the bytes returned", [](std::vector<BYTE>& l) { PutU32LE(FirstEntry(l), 0x7FFFFFFF); }, 0},
        {"one entry of Length 200 with 116 bytes present",
         [](std::vector<BYTE>& l) {
             // The 116 bytes present cover the fixed fields, so only the comparison of Length 200
             // with the bytes left can reject this entry.
             PutU32LE(l.data(), 1);
             PutU32LE(FirstEntry(l), 200);
             PutU32LE(FirstEntry(l) + kEntryIeLengthOffset, 0);
             l.resize(kListFirstEntryOffset + kEntryFixedSize);
         },
         0},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> list = ListOf({Network("a"), Network("b"), Network("c")});
        c.damage(list);
        ScanEntry entries[8]{};
        EXPECT_EQ(c.expected, CBssidListDecoder::DecodeAll(list.data(), list.size(), entries, 8)) << c.what;
    }
}
