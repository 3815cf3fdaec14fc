// Feeds arbitrary attribute bytes, as a driver's generic netlink reply carries them after its header,
// to the nl80211 reply parsers: a scan result they accept keeps its element block whole behind the 12
// fixed bytes and its privacy a single bit, and a radio's channels are listed once each.

#include "platform/wlan/NdisLayout.h"
#include "platform/wlan/Nl80211Messages.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A reply of the given command whose payload after the generic netlink header is data.
nl_msg* Reply(uint8_t command, const uint8_t* data, size_t size)
{
    nl_msg* message = nlmsg_alloc_size(size + 256);
    if (!message)
        return nullptr;
    if (!genlmsg_put(message, 0, 0, 28, 0, 0, command, 0) ||
        nlmsg_append(message, const_cast<uint8_t*>(data), size, NLMSG_ALIGNTO) < 0) {
        nlmsg_free(message);
        return nullptr;
    }
    return message;
}

void CheckScanResult(const uint8_t* data, size_t size)
{
    nl_msg* message = Reply(NL80211_CMD_NEW_SCAN_RESULTS, data, size);
    if (!message)
        return;
    WlanBss bss;
    bool associated = false;
    if (ParseScanResult(message, &bss, &associated) &&
        (bss.ies.size() < kIeFixedBytes || bss.ies.size() > kIeFixedBytes + size || bss.privacy > 1))
        std::abort();
    nlmsg_free(message);
}

void CheckInterfaceAndChannels(const uint8_t* data, size_t size)
{
    nl_msg* message = Reply(NL80211_CMD_NEW_INTERFACE, data, size);
    if (!message)
        return;
    uint32_t type = 0;
    uint32_t wiphy = 0;
    ParseInterface(message, &type, &wiphy);
    nlmsg_free(message);

    message = Reply(NL80211_CMD_NEW_WIPHY, data, size);
    if (!message)
        return;
    for (uint32_t radio : {0u, wiphy}) {
        std::vector<uint32_t> frequencies;
        CollectFrequencies(message, radio, &frequencies);
        std::sort(frequencies.begin(), frequencies.end());
        if (std::adjacent_find(frequencies.begin(), frequencies.end()) != frequencies.end())
            std::abort();
    }
    nlmsg_free(message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    CheckScanResult(data, size);
    CheckInterfaceAndChannels(data, size);
    return 0;
}
