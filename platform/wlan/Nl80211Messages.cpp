/*
 * Reads the netlink attributes of nl80211 replies into scan entries, interface data and channel
 * lists. Each of the three parsers splits the message into a table indexed by attribute number,
 * where an absent attribute is a null pointer, and gives up when one it cannot do without is
 * missing. Scan replies get their size checks from BssPolicy, the other replies from HoldsU32.
 * Table pointers lead into the message, so results are copied out before returning.
 */
#include "platform/wlan/Nl80211Messages.h"

#include "platform/wlan/BeaconFields.h"
#include "platform/wlan/NdisLayout.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>

#include <algorithm>

namespace {

// Minimum sizes for the fixed-size BSS attributes, so that ParseScanResult can read those present
// without checking lengths itself. The element blocks have no entry and pass at any length.
nla_policy* BssPolicy()
{
    static nla_policy policy[NL80211_BSS_MAX + 1] = {};
    static bool ready = false;
    if (!ready) {
        policy[NL80211_BSS_BSSID].minlen = 6;
        policy[NL80211_BSS_FREQUENCY].type = NLA_U32;
        policy[NL80211_BSS_TSF].type = NLA_U64;
        policy[NL80211_BSS_BEACON_INTERVAL].type = NLA_U16;
        policy[NL80211_BSS_CAPABILITY].type = NLA_U16;
        policy[NL80211_BSS_SIGNAL_MBM].type = NLA_U32;
        policy[NL80211_BSS_SIGNAL_UNSPEC].type = NLA_U8;
        policy[NL80211_BSS_STATUS].type = NLA_U32;
        ready = true;
    }
    return policy;
}

// Present and wide enough to be read as a u32: attributes come from the kernel, but are checked anyway.
bool HoldsU32(const nlattr* attribute)
{
    return attribute && nla_len(attribute) >= 4;
}

} // namespace

// Division truncates toward zero: -5550 mBm gives -55 dBm.
int32_t SignalFromMbm(int32_t mbm)
{
    return mbm / 100;
}

// Quality 75 gives -100 + 37 = -63; 100 and above give -50.
int32_t SignalFromUnspecified(uint8_t quality)
{
    return -100 + std::min<int32_t>(quality, 100) / 2;
}

// Neither output is written until both parses have passed, so a false return leaves them as they
// were.
bool ParseScanResult(nl_msg* message, WlanBss* bss, bool* associated)
{
    nlattr* attrs[NL80211_ATTR_MAX + 1];
    if (genlmsg_parse(nlmsg_hdr(message), 0, attrs, NL80211_ATTR_MAX, nullptr) < 0 || !attrs[NL80211_ATTR_BSS])
        return false;
    nlattr* info[NL80211_BSS_MAX + 1];
    if (nla_parse_nested(info, NL80211_BSS_MAX, attrs[NL80211_ATTR_BSS], BssPolicy()) < 0 || !info[NL80211_BSS_BSSID])
        return false;

    *bss = WlanBss();
    std::copy_n(static_cast<const BYTE*>(nla_data(info[NL80211_BSS_BSSID])), 6, bss->mac.begin());
    uint16_t capability = info[NL80211_BSS_CAPABILITY] ? nla_get_u16(info[NL80211_BSS_CAPABILITY]) : 0;
    bss->privacy = (capability & kCapabilityPrivacy) ? 1 : 0;
    bss->infrastructureMode = ModeFromCapability(capability);
    // MHz to kHz: 2412 becomes 2412000.
    if (info[NL80211_BSS_FREQUENCY])
        bss->dsConfig = nla_get_u32(info[NL80211_BSS_FREQUENCY]) * 1000;
    // The attribute is unsigned but carries a signed number, hence the cast. With neither signal
    // attribute the entry gets -100, the bottom of the quality scale.
    if (info[NL80211_BSS_SIGNAL_MBM])
        bss->signalDbm = SignalFromMbm(static_cast<int32_t>(nla_get_u32(info[NL80211_BSS_SIGNAL_MBM])));
    else if (info[NL80211_BSS_SIGNAL_UNSPEC])
        bss->signalDbm = SignalFromUnspecified(nla_get_u8(info[NL80211_BSS_SIGNAL_UNSPEC]));
    else
        bss->signalDbm = -100;
    bss->rssiField = static_cast<uint32_t>(bss->signalDbm);

    nlattr* elements =
        info[NL80211_BSS_INFORMATION_ELEMENTS] ? info[NL80211_BSS_INFORMATION_ELEMENTS] : info[NL80211_BSS_BEACON_IES];
    const BYTE* ieData = elements ? static_cast<const BYTE*>(nla_data(elements)) : nullptr;
    size_t ieSize = elements ? static_cast<size_t>(nla_len(elements)) : 0;
    // Rebuilds the element block in the driver layout: timestamp at 0, beacon interval at 8,
    // capability at 10, elements from 12. TakeSsid gets the elements alone, without the fixed
    // bytes.
    bss->ies.assign(kIeFixedBytes, 0);
    PutU64LE(&bss->ies[0], info[NL80211_BSS_TSF] ? nla_get_u64(info[NL80211_BSS_TSF]) : 0);
    PutU16LE(&bss->ies[8], info[NL80211_BSS_BEACON_INTERVAL] ? nla_get_u16(info[NL80211_BSS_BEACON_INTERVAL]) : 0);
    PutU16LE(&bss->ies[10], capability);
    if (ieData) {
        bss->ies.insert(bss->ies.end(), ieData, ieData + ieSize);
        TakeSsid(ieData, ieSize, bss);
    }
    *associated = info[NL80211_BSS_STATUS] && nla_get_u32(info[NL80211_BSS_STATUS]) == NL80211_BSS_STATUS_ASSOCIATED;
    return true;
}

bool ParseInterface(nl_msg* message, uint32_t* interfaceType, uint32_t* wiphy)
{
    nlattr* attrs[NL80211_ATTR_MAX + 1];
    // No policy is given here, so HoldsU32 must check the length before nla_get_u32 reads four
    // bytes.
    if (genlmsg_parse(nlmsg_hdr(message), 0, attrs, NL80211_ATTR_MAX, nullptr) < 0 ||
        !HoldsU32(attrs[NL80211_ATTR_IFTYPE]) || !HoldsU32(attrs[NL80211_ATTR_WIPHY]))
        return false;
    *interfaceType = nla_get_u32(attrs[NL80211_ATTR_IFTYPE]);
    *wiphy = nla_get_u32(attrs[NL80211_ATTR_WIPHY]);
    return true;
}

void CollectFrequencies(nl_msg* message, uint32_t wiphy, std::vector<uint32_t>* frequencies)
{
    nlattr* attrs[NL80211_ATTR_MAX + 1];
    if (genlmsg_parse(nlmsg_hdr(message), 0, attrs, NL80211_ATTR_MAX, nullptr) < 0 ||
        !HoldsU32(attrs[NL80211_ATTR_WIPHY]) || nla_get_u32(attrs[NL80211_ATTR_WIPHY]) != wiphy ||
        !attrs[NL80211_ATTR_WIPHY_BANDS])
        return;
    nlattr* band;
    int bandsLeft;
    // A broken band or frequency entry is skipped and the walk goes on with the next one.
    nla_for_each_nested(band, attrs[NL80211_ATTR_WIPHY_BANDS], bandsLeft)
    {
        nlattr* bandAttrs[NL80211_BAND_ATTR_MAX + 1];
        if (nla_parse_nested(bandAttrs, NL80211_BAND_ATTR_MAX, band, nullptr) < 0 ||
            !bandAttrs[NL80211_BAND_ATTR_FREQS])
            continue;
        nlattr* frequency;
        int frequenciesLeft;
        nla_for_each_nested(frequency, bandAttrs[NL80211_BAND_ATTR_FREQS], frequenciesLeft)
        {
            nlattr* f[NL80211_FREQUENCY_ATTR_MAX + 1];
            // The disabled attribute is a flag: its presence counts, not a value.
            if (nla_parse_nested(f, NL80211_FREQUENCY_ATTR_MAX, frequency, nullptr) < 0 ||
                !HoldsU32(f[NL80211_FREQUENCY_ATTR_FREQ]) || f[NL80211_FREQUENCY_ATTR_DISABLED])
                continue;
            uint32_t mhz = nla_get_u32(f[NL80211_FREQUENCY_ATTR_FREQ]);
            // The list may already hold channels from earlier messages of the dump.
            if (std::find(frequencies->begin(), frequencies->end(), mhz) == frequencies->end())
                frequencies->push_back(mhz);
        }
    }
}
