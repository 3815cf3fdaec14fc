/*
 * Remembers the networks heard in beacons, one slot for each MAC address, and lists them as driver
 * entries. Two chains of slot indices run through the same slots: one by last hearing, oldest at
 * the head, so that forgetting can stop at the first recent entry, and one by when the network was
 * added, which orders the list. Hear adds or refreshes a network; NetworksAt drops the stale ones
 * and starts a new signal measurement for the rest.
 */
#include "platform/wlan/capture/CHeardNetworks.h"

#include "platform/base/LittleEndian.h"
#include "platform/wlan/BeaconFields.h"
#include "platform/wlan/NdisLayout.h"

#include <algorithm>

namespace {

// Packs the six bytes with the first one highest, so different addresses never share a key:
// 00:00:00:00:01:02 gives 258.
uint64_t MacKey(const BYTE* mac)
{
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
    // Channel 5 heard at 5975 MHz gives (5950 + 25) * 1000 = 5975000 kHz.
    if (radiotapMhz >= 5955 && radiotapMhz <= 7115)
        return (5950 + 5 * dsChannel) * 1000;
    return ChannelToKhz(dsChannel);
}

} // namespace

// Returns false only when the table is still full after the stale networks were dropped. A time
// earlier than the latest one is raised to it, which keeps the time chain sorted.
bool CHeardNetworks::Hear(const CapturedBeacon& beacon, uint64_t timeUs)
{
    timeUs = std::max(timeUs, m_latestUs);
    m_latestUs = timeUs;
    const uint64_t key = MacKey(beacon.bssid);
    auto found = m_slots.find(key);
    uint32_t slot;
    if (found != m_slots.end()) {
        slot = found->second;
        // Taken out so that the Append below moves the network to the recent end.
        Unlink(&m_byTime, &Heard::byTime, slot);
    } else {
        if (m_slots.size() >= kMaxNetworks)
            ForgetHeardBefore(timeUs > kHeardWindowUs ? timeUs - kHeardWindowUs : 0);
        if (m_slots.size() >= kMaxNetworks)
            return false;
        slot = AddNetwork(key, beacon.bssid);
    }
    Append(&m_byTime, &Heard::byTime, slot);
    Heard& heard = m_heard[slot];
    heard.body.assign(beacon.body, beacon.body + beacon.bodySize);
    // The first beacon after a listing always sets the signal, later ones only if stronger: -70,
    // -60, -65 leaves -60, and after the next listing a -80 replaces it. The body is always the
    // latest one.
    if (!heard.heardSinceList || beacon.signalDbm > heard.signalDbm) {
        // The strongest frame's frequency too: without a DS element it is the likeliest channel.
        heard.signalDbm = beacon.signalDbm;
        heard.radiotapMhz = beacon.radiotapMhz;
    }
    heard.heardSinceList = true;
    heard.lastUs = timeUs;
    return true;
}

uint32_t CHeardNetworks::AddNetwork(uint64_t key, const BYTE* mac)
{
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_heard.size());
        m_heard.emplace_back();
    }
    Heard& heard = m_heard[slot];
    std::copy_n(mac, 6, heard.mac.begin());
    // A reused slot still holds the former network's signal; this makes Hear overwrite it.
    heard.heardSinceList = false;
    heard.byTime = Link();
    heard.byOrder = Link();
    m_slots.emplace(key, slot);
    Append(&m_byOrder, &Heard::byOrder, slot);
    return slot;
}

void CHeardNetworks::ForgetHeardBefore(uint64_t timeUs)
{
    // A network heard exactly at the limit stays.
    while (m_byTime.head != kNone && m_heard[m_byTime.head].lastUs < timeUs) {
        const uint32_t slot = m_byTime.head;
        Unlink(&m_byTime, &Heard::byTime, slot);
        Unlink(&m_byOrder, &Heard::byOrder, slot);
        m_slots.erase(MacKey(m_heard[slot].mac.data()));
        m_freeSlots.push_back(slot);
    }
}

// The slot must not be in the chain yet; link selects which of its two links is used.
void CHeardNetworks::Append(Chain* chain, Link Heard::*link, uint32_t slot)
{
    Link& own = m_heard[slot].*link;
    own.prev = chain->tail;
    own.next = kNone;
    if (chain->tail != kNone)
        (m_heard[chain->tail].*link).next = slot;
    else
        chain->head = slot;
    chain->tail = slot;
}

void CHeardNetworks::Unlink(Chain* chain, Link Heard::*link, uint32_t slot)
{
    Link& own = m_heard[slot].*link;
    if (own.prev != kNone)
        (m_heard[own.prev].*link).next = own.next;
    else
        chain->head = own.next;
    if (own.next != kNone)
        (m_heard[own.next].*link).prev = own.prev;
    else
        chain->tail = own.prev;
    own = Link();
}

std::vector<WlanBss> CHeardNetworks::NetworksAt(uint64_t nowUs)
{
    // Early in the capture the subtraction would wrap around; a limit of 0 forgets nothing.
    ForgetHeardBefore(nowUs > kHeardWindowUs ? nowUs - kHeardWindowUs : 0);
    std::vector<WlanBss> list;
    list.reserve(m_slots.size());
    for (uint32_t slot = m_byOrder.head; slot != kNone; slot = m_heard[slot].byOrder.next) {
        list.push_back(AsDriverEntry(m_heard[slot]));
        // A network not heard again before the next listing keeps its old signal there until it
        // goes stale.
        m_heard[slot].heardSinceList = false;
    }
    return list;
}

// The body must hold at least the fixed fields, or the size below would wrap around.
WlanBss CHeardNetworks::AsDriverEntry(const Heard& heard)
{
    WlanBss bss;
    bss.mac = heard.mac;
    const BYTE* elements = heard.body.data() + kIeFixedBytes;
    const size_t elementsSize = heard.body.size() - kIeFixedBytes;
    // The capability follows the timestamp (8 bytes) and the beacon interval (2).
    const uint16_t capability = GetU16LE(heard.body.data() + 10);
    TakeSsid(elements, elementsSize, &bss);
    bss.privacy = (capability & kCapabilityPrivacy) ? 1 : 0;
    bss.infrastructureMode = ModeFromCapability(capability);
    bss.dsConfig = DsConfigKhz(DsChannel(elements, elementsSize), heard.radiotapMhz);
    bss.signalDbm = heard.signalDbm;
    bss.rssiField = static_cast<uint32_t>(heard.signalDbm);
    bss.ies = heard.body;
    return bss;
}
