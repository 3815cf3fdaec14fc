/*
 * Reads single values out of a beacon, whose elements are an id byte, a length byte and a body
 * laid end to end. FindElement walks them for TakeSsid and DsChannel; the other functions convert
 * plain numbers.
 */
#include "platform/wlan/BeaconFields.h"

#include "platform/wlan/NdisLayout.h"

#include <algorithm>

namespace {

// The body of the first whole element with this id, or nullptr; the walk stops at an element that
// would reach past the block.
const BYTE* FindElement(const BYTE* elements, size_t size, BYTE wanted, size_t* length)
{
    size_t pos = 0;
    // pos never passes size, so the unsigned subtraction cannot wrap; a single leftover byte ends
    // the walk.
    while (size - pos >= 2) {
        BYTE id = elements[pos];
        size_t len = elements[pos + 1];
        if (len > size - pos - 2)
            return nullptr;
        if (id == wanted) {
            *length = len;
            return elements + pos + 2;
        }
        pos += 2 + len;
    }
    return nullptr;
}

} // namespace

void TakeSsid(const BYTE* elements, size_t size, WlanBss* bss)
{
    size_t len = 0;
    const BYTE* ssid = FindElement(elements, size, kIeIdSsid, &len);
    if (!ssid)
        return;
    // An empty SSID element sets the length to 0 and leaves the old bytes in ssid.
    bss->ssidLength = static_cast<uint32_t>(len);
    std::copy_n(ssid, std::min(len, bss->ssid.size()), bss->ssid.begin());
}

uint32_t ModeFromCapability(uint16_t capability)
{
    // The IBSS bit wins when both bits are set.
    if (capability & kCapabilityIbss)
        return 0;
    if (capability & kCapabilityEss)
        return 1;
    return 2;
}

uint32_t DsChannel(const BYTE* elements, size_t size)
{
    size_t len = 0;
    const BYTE* body = FindElement(elements, size, kIeIdDsParameterSet, &len);
    return body && len >= 1 ? body[0] : 0;
}

uint32_t ChannelToKhz(uint64_t channel)
{
    // Channel 14 lies off the 5 MHz grid: the formula below would give 2477000.
    if (channel == 14)
        return 2484000;
    if (channel < 14)
        return static_cast<uint32_t>(2407000 + 5000 * channel);
    return static_cast<uint32_t>(5000000 + 5000 * channel);
}
