/*
 * Checks how nl80211 messages are turned into the driver-style values the rest of the platform
 * layer uses. Each test builds a message with libnl, hands it to a parser and compares the result,
 * so no kernel or wireless device is needed. ScanMessage wraps scan results and frees its message
 * itself, while messages from WiphyMessage and nlmsg_alloc belong to the test, which frees them.
 * The cases cover full messages, messages with optional attributes left out, and messages that
 * must be refused.
 */
#include "platform/wlan/Nl80211Messages.h"

#include "platform/wlan/NdisLayout.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>

#include <gtest/gtest.h>

#include <cstring>

#include <functional>

namespace {

const BYTE kMac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
// Two elements: id 0 with the 4-byte SSID "Cafe", then id 0x30 (RSN) with a 2-byte body. The
// parser is expected to copy all ten bytes unchanged.
const BYTE kElements[] = {0x00, 0x04, 'C', 'a', 'f', 'e', 0x30, 0x02, 0x01, 0x00};

// A NEW_SCAN_RESULTS message as the kernel sends it, built with libnl; fill adds the BSS attributes.
class ScanMessage {
public:
    // The fill callback runs while the BSS nest is open, so whatever it puts lands inside that
    // nest. The nest must be ended afterwards, because that is when its length is written.
    explicit ScanMessage(const std::function<void(nl_msg*)>& fill) : m_message(nlmsg_alloc())
    {
        genlmsg_put(m_message, 0, 0, 28, 0, 0, NL80211_CMD_NEW_SCAN_RESULTS, 0);
        nla_put_u32(m_message, NL80211_ATTR_IFINDEX, 3);
        nlattr* bss = nla_nest_start(m_message, NL80211_ATTR_BSS);
        fill(m_message);
        nla_nest_end(m_message, bss);
    }
    ~ScanMessage() { nlmsg_free(m_message); }
    nl_msg* get() const { return m_message; }

private:
    nl_msg* m_message;
};

void FullBss(nl_msg* m)
{
    nla_put(m, NL80211_BSS_BSSID, 6, kMac);
    nla_put_u32(m, NL80211_BSS_FREQUENCY, 2437);
    nla_put_u64(m, NL80211_BSS_TSF, 0x0102030405060708ull);
    nla_put_u16(m, NL80211_BSS_BEACON_INTERVAL, 100);
    // Bit 0 marks an infrastructure network and bit 4 privacy, which the test expects back as two
    // separate fields.
    nla_put_u16(m, NL80211_BSS_CAPABILITY, 0x0011);
    // The attribute is unsigned, so the negative level travels as its two's complement. It is in
    // hundredths of a dBm: -6150 is -61.5 dBm.
    nla_put_u32(m, NL80211_BSS_SIGNAL_MBM, static_cast<uint32_t>(-6150));
    nla_put(m, NL80211_BSS_INFORMATION_ELEMENTS, sizeof kElements, kElements);
    nla_put_u32(m, NL80211_BSS_STATUS, NL80211_BSS_STATUS_ASSOCIATED);
}

} // namespace

TEST(Nl80211Messages, ScanResultBecomesADriverEntry)
{
    ScanMessage message(FullBss);
    WlanBss bss;
    bool associated = false;
    ASSERT_TRUE(ParseScanResult(message.get(), &bss, &associated));
    EXPECT_TRUE(associated);
    EXPECT_TRUE(std::equal(bss.mac.begin(), bss.mac.end(), kMac));
    EXPECT_EQ(4u, bss.ssidLength);
    EXPECT_EQ('C', bss.ssid[0]);
    EXPECT_EQ(0, bss.ssid[4]);
    EXPECT_EQ(1u, bss.privacy);
    EXPECT_EQ(1u, bss.infrastructureMode);
    // The driver entry holds the frequency in kHz: 2437 MHz times 1000.
    EXPECT_EQ(2437000u, bss.dsConfig);
    // -61.5 is cut toward zero, not rounded down to -62.
    EXPECT_EQ(-61, bss.signalDbm);
    EXPECT_EQ(static_cast<uint32_t>(-61), bss.rssiField);
    ASSERT_EQ(kIeFixedBytes + sizeof kElements, bss.ies.size());
    // The fixed part before the elements is rebuilt from separate attributes: the timestamp at
    // offset 0, the beacon interval at 8 and the capability at 10. The elements themselves start
    // at 12.
    EXPECT_EQ(0x0102030405060708ull, GetU32LE(&bss.ies[0]) | (static_cast<uint64_t>(GetU32LE(&bss.ies[4])) << 32));
    EXPECT_EQ(100, GetU16LE(&bss.ies[8]));
    EXPECT_EQ(0x0011, GetU16LE(&bss.ies[10]));
    EXPECT_EQ(0, std::memcmp(&bss.ies[12], kElements, sizeof kElements));
}

TEST(Nl80211Messages, PeerWithQualityOnlyAndBeaconElements)
{
    ScanMessage message([](nl_msg* m) {
        nla_put(m, NL80211_BSS_BSSID, 6, kMac);
        // Bit 1 marks an ad hoc network and bit 0 is clear, hence infrastructure mode 0.
        nla_put_u16(m, NL80211_BSS_CAPABILITY, 0x0002);
        // With no dBm attribute, the quality of 0 to 100 is mapped onto -100 to -50 dBm: -100 + 60
        // / 2 = -70.
        nla_put_u8(m, NL80211_BSS_SIGNAL_UNSPEC, 60);
        // An SSID element of length zero, as a hidden network sends it. It leaves the SSID empty
        // but still counts as two bytes of elements.
        const BYTE hidden[] = {0x00, 0x00};
        nla_put(m, NL80211_BSS_BEACON_IES, sizeof hidden, hidden);
    });
    WlanBss bss;
    // Starts as true so that the check below proves the parser writes false when the status
    // attribute is absent.
    bool associated = true;
    ASSERT_TRUE(ParseScanResult(message.get(), &bss, &associated));
    EXPECT_FALSE(associated);
    EXPECT_EQ(0u, bss.infrastructureMode);
    EXPECT_EQ(0u, bss.privacy);
    EXPECT_EQ(-70, bss.signalDbm);
    EXPECT_EQ(0u, bss.ssidLength);
    EXPECT_EQ(kIeFixedBytes + 2, bss.ies.size());
}

TEST(Nl80211Messages, UnusableMessagesAreRefused)
{
    struct Case {
        const char* what;
        void (*fill)(nl_msg*);
    };
    // An absent frequency is accepted, as the test above shows, but one of the wrong size refuses
    // the whole message. The BSSID must be there with its full six bytes.
    const Case cases[] = {
        {"no BSSID", [](nl_msg* m) { nla_put_u32(m, NL80211_BSS_FREQUENCY, 2412); }},
        {"short BSSID", [](nl_msg* m) { nla_put(m, NL80211_BSS_BSSID, 4, kMac); }},
        {"frequency of two bytes",
         [](nl_msg* m) {
             nla_put(m, NL80211_BSS_BSSID, 6, kMac);
             nla_put_u16(m, NL80211_BSS_FREQUENCY, 2412);
         }},
    };
    for (const Case& c : cases) {
        ScanMessage message(c.fill);
        WlanBss bss;
        bool associated = false;
        EXPECT_FALSE(ParseScanResult(message.get(), &bss, &associated)) << c.what;
    }
}

TEST(Nl80211Messages, SignalScales)
{
    EXPECT_EQ(-45, SignalFromMbm(-4500));
    EXPECT_EQ(-100, SignalFromUnspecified(0));
    EXPECT_EQ(-50, SignalFromUnspecified(100));
    // A quality above 100 is held at 100, so the result does not climb past -50.
    EXPECT_EQ(-50, SignalFromUnspecified(255));
}

namespace {

// A NEW_WIPHY message of one radio: its bands, each a list of (MHz, disabled).
nl_msg* WiphyMessage(uint32_t wiphy, const std::vector<std::vector<std::pair<uint32_t, bool>>>& bands)
{
    nl_msg* m = nlmsg_alloc();
    genlmsg_put(m, 0, 0, 28, 0, 0, NL80211_CMD_NEW_WIPHY, 0);
    nla_put_u32(m, NL80211_ATTR_WIPHY, wiphy);
    nlattr* allBands = nla_nest_start(m, NL80211_ATTR_WIPHY_BANDS);
    int bandIndex = 0;
    for (const auto& band : bands) {
        nlattr* b = nla_nest_start(m, bandIndex++);
        nlattr* freqs = nla_nest_start(m, NL80211_BAND_ATTR_FREQS);
        int freqIndex = 0;
        for (const auto& [mhz, disabled] : band) {
            nlattr* f = nla_nest_start(m, freqIndex++);
            nla_put_u32(m, NL80211_FREQUENCY_ATTR_FREQ, mhz);
            if (disabled)
                nla_put_flag(m, NL80211_FREQUENCY_ATTR_DISABLED);
            nla_nest_end(m, f);
        }
        nla_nest_end(m, freqs);
        nla_nest_end(m, b);
    }
    nla_nest_end(m, allBands);
    // The caller owns the message and must free it with nlmsg_free.
    return m;
}

} // namespace

TEST(Nl80211Messages, ARadiosUsableChannelsComeFromItsBands)
{
    std::vector<uint32_t> mhz;
    // The disabled 2467 must be missing from the result, and both bands go into one list.
    nl_msg* first = WiphyMessage(1, {{{2412, false}, {2467, true}, {2472, false}}, {{5180, false}, {5260, false}}});
    nl_msg* again = WiphyMessage(1, {{{2412, false}}});
    nl_msg* otherRadio = WiphyMessage(2, {{{2437, false}}});
    // The calls add to the same vector, as the parts of a split dump would. The repeated 2412 is
    // not added twice, and radio 2 is passed over because its number differs from the one asked
    // for.
    CollectFrequencies(first, 1, &mhz);
    CollectFrequencies(again, 1, &mhz);
    CollectFrequencies(otherRadio, 1, &mhz);
    EXPECT_EQ((std::vector<uint32_t>{2412, 2472, 5180, 5260}), mhz);
    for (nl_msg* m : {first, again, otherRadio})
        nlmsg_free(m);
}

TEST(Nl80211Messages, AnInterfaceReplyGivesItsTypeAndRadio)
{
    nl_msg* m = nlmsg_alloc();
    genlmsg_put(m, 0, 0, 28, 0, 0, NL80211_CMD_NEW_INTERFACE, 0);
    nla_put_u32(m, NL80211_ATTR_IFTYPE, NL80211_IFTYPE_MONITOR);
    nla_put_u32(m, NL80211_ATTR_WIPHY, 3);
    uint32_t type = 0;
    uint32_t wiphy = 0;
    ASSERT_TRUE(ParseInterface(m, &type, &wiphy));
    EXPECT_EQ(static_cast<uint32_t>(NL80211_IFTYPE_MONITOR), type);
    EXPECT_EQ(3u, wiphy);
    nlmsg_free(m);

    // A reply with neither type nor radio is refused.
    nl_msg* bare = nlmsg_alloc();
    genlmsg_put(bare, 0, 0, 28, 0, 0, NL80211_CMD_NEW_INTERFACE, 0);
    EXPECT_FALSE(ParseInterface(bare, &type, &wiphy));
    nlmsg_free(bare);
}
