/*
 * Keeps a table keyed by BSSID and turns it into a driver-style list on request. Hear copies each
 * accepted beacon into its entry, and NetworksAt drops stale entries, sorts the rest and converts
 * them through AsDriverEntry. Stale entries go only when a list is asked for or a new network
 * meets a full table, so Size can include networks outside the window.
 */
#include "platform/wlan/CHeardNetworks.h"

#include "platform/base/LittleEndian.h"
#include "platform/wlan/BeaconFields.h"
#include "platform/wlan/NdisLayout.h"

#include <algorithm>

namespace {

uint64_t MacKey(const BYTE* mac)
{
    // Six bytes fit the 64-bit key without loss: 00:00:00:00:01:02 becomes 0x0102.
    uint64_t key = 0;
    for (int i = 0; i < 6; ++i)
        key = key << 8 | mac[i];
    return key;
}

// The DS parameter set names the access point's own channel, which a radio listening on a
// neighbouring channel cannot tell; the radiotap frequency is where the frame was heard. The band
// of that frequency places the channel number: 6 GHz numbers start again at 1.
uint32_t DsConfigKhz(uint32_t dsChannel, uint32_t radiotapMhz)
{
    if (dsChannel == 0)
        return radiotapMhz * 1000;
    // Channel 5 here gives (5950 + 25) * 1000 = 5975000 kHz.
    if (radiotapMhz >= 5955 && radiotapMhz <= 7115)
        return (5950 + 5 * dsChannel) * 1000;
    return ChannelToKhz(dsChannel);
}

} // namespace

bool CHeardNetworks::Hear(const CapturedBeacon& beacon, uint64_t timeUs)
{
    const uint64_t key = MacKey(beacon.bssid);
    auto found = m_networks.find(key);
    if (found == m_networks.end()) {
        // Known networks skip this and are refreshed even in a full table. The condition keeps
        // early times from wrapping below zero: at 12000000, entries last heard before 2000000 go;
        // at 8000000, none do.
        if (m_networks.size() >= kMaxNetworks)
            ForgetHeardBefore(timeUs > kHeardWindowUs ? timeUs - kHeardWindowUs : 0);
        if (m_networks.size() >= kMaxNetworks)
            return false;
        found = m_networks.emplace(key, Heard()).first;
        std::copy_n(beacon.bssid, 6, found->second.mac.begin());
        // Set on insertion only, so a network that was forgotten and returns moves to the end of
        // the list.
        found->second.order = m_nextOrder++;
    }
    Heard& heard = found->second;
    heard.body.assign(beacon.body, beacon.body + beacon.bodySize);
    heard.signalDbm = beacon.signalDbm;
    heard.radiotapMhz = beacon.radiotapMhz;
    heard.lastUs = timeUs;
    return true;
}

void CHeardNetworks::ForgetHeardBefore(uint64_t timeUs)
{
    std::erase_if(m_networks, [&](const auto& entry) { return entry.second.lastUs < timeUs; });
}

std::vector<WlanBss> CHeardNetworks::NetworksAt(uint64_t nowUs)
{
    ForgetHeardBefore(nowUs > kHeardWindowUs ? nowUs - kHeardWindowUs : 0);
    std::vector<const Heard*> heard;
    heard.reserve(m_networks.size());
    for (const auto& entry : m_networks)
        heard.push_back(&entry.second);
    std::sort(heard.begin(), heard.end(), [](const Heard* a, const Heard* b) { return a->order < b->order; });
    std::vector<WlanBss> list;
    list.reserve(heard.size());
    for (const Heard* network : heard)
        list.push_back(AsDriverEntry(*network));
    return list;
}

WlanBss CHeardNetworks::AsDriverEntry(const Heard& heard)
{
    WlanBss bss;
    bss.mac = heard.mac;
    const BYTE* elements = heard.body.data() + kIeFixedBytes;
    // Relies on the stored body having at least kIeFixedBytes, which the frame parser ensures; a
    // shorter one would wrap this size.
    const size_t elementsSize = heard.body.size() - kIeFixedBytes;
    const uint16_t capability = GetU16LE(heard.body.data() + 10);
    TakeSsid(elements, elementsSize, &bss);
    bss.privacy = (capability & kCapabilityPrivacy) ? 1 : 0;
    bss.infrastructureMode = ModeFromCapability(capability);
    bss.dsConfig = DsConfigKhz(DsChannel(elements, elementsSize), heard.radiotapMhz);
    bss.signalDbm = heard.signalDbm;
    // The two's complement bits are kept: -60 dBm becomes 0xFFFFFFC4.
    bss.rssiField = static_cast<uint32_t>(heard.signalDbm);
    bss.ies = heard.body;
    return bss;
}
