/*
 * Turns the raw bytes of a driver's scan answer into ScanEntry records. The constructor reads the
 * item count, and Next checks an entry's lengths at m_pos before DecodeEntry reads it, as
 * DecodeEntry makes no bounds checks of its own. Security comes from the privacy field unless the
 * element block shows WPA or WPA2.
 */
#include "wifi/CBssidListDecoder.h"

#include "platform/base/WString.h"
#include "platform/sys/CodePage.h"
#include "platform/wlan/NdisLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr BYTE kWpaPrefix[4] = {0x00, 0x50, 0xF2, 0x01};
constexpr size_t kLargestInspectedElement = 40;

} // namespace

CBssidListDecoder::CBssidListDecoder(const BYTE* data, size_t bytes)
    : m_data(data), m_bytes(data ? bytes : 0), m_pos(kListFirstEntryOffset)
{
    // Null data counts as 0 bytes, so m_items stays 0 and the first Next returns false.
    if (m_bytes >= kListFirstEntryOffset)
        m_items = GetU32LE(m_data + kListItemsOffset);
}

bool CBssidListDecoder::Next(ScanEntry* entry)
{
    if (m_decoded >= m_items || m_pos >= m_bytes)
        return false;
    size_t remaining = m_bytes - m_pos;
    if (remaining < kEntryFixedSize)
        return false;
    const BYTE* start = m_data + m_pos;
    uint32_t length = GetU32LE(start + kEntryLengthOffset);
    // Both lengths are read only once the fixed fields are known to fit, which also keeps the
    // subtraction below from wrapping.
    uint32_t ieLength = GetU32LE(start + kEntryIeLengthOffset);
    // An entry that would reach past the bytes the driver returned ends the walk undecoded.
    if (length < kEntryFixedSize || length > remaining || ieLength > remaining - kEntryFixedSize) {
        // Makes every later call fail at once. If the third of 5 entries is bad, the count drops
        // to 2.
        m_items = m_decoded;
        return false;
    }
    DecodeEntry(start, entry);
    ++m_decoded;
    m_pos += length;
    return true;
}

size_t CBssidListDecoder::DecodeAll(const BYTE* data, size_t bytes, ScanEntry* entries, size_t capacity)
{
    CBssidListDecoder decoder(data, bytes);
    size_t count = 0;
    // Capacity is tested first, so Next never gets a slot past the array.
    while (count < capacity && decoder.Next(&entries[count]))
        ++count;
    return count;
}

void CBssidListDecoder::DecodeEntry(const BYTE* entry, ScanEntry* out)
{
    // Must precede DecodeName, which builds the substitute name from this address.
    std::memcpy(out->bssid, entry + kEntryMacOffset, sizeof out->bssid);
    DecodeName(entry, out);
    out->rssi = RssiFromField(entry + kEntryRssiOffset);
    out->channel = ChannelFromDsConfig(GetU32LE(entry + kEntryDsConfigOffset));
    out->infrastructureMode = GetU32LE(entry + kEntryInfrastructureModeOffset);
    out->security = GetU32LE(entry + kEntryPrivacyOffset);
    uint32_t ieLength = GetU32LE(entry + kEntryIeLengthOffset);
    if (ieLength != 0) {
        int32_t fromElements = SecurityFromElements(entry + kEntryIesOffset, ieLength);
        if (fromElements == static_cast<int32_t>(SECURITY_WPA) || fromElements == static_cast<int32_t>(SECURITY_WPA2))
            out->security = static_cast<uint32_t>(fromElements);
    }
}

void CBssidListDecoder::DecodeName(const BYTE* entry, ScanEntry* out)
{
    std::fill(std::begin(out->ssid), std::end(out->ssid), 0);
    uint32_t ssidLength = GetU32LE(entry + kEntrySsidLengthOffset);
    // A length outside 1 to 31 is not used; the whole field is then read up to its first zero
    // byte.
    size_t n = ssidLength >= 1 && ssidLength <= 31 ? ssidLength : kEntrySsidBytes;
    const BYTE* name = entry + kEntrySsidOffset;
    size_t bytes = 0;
    while (bytes < n && name[bytes] != 0)
        ++bytes;
    // Names are whatever a neighbour broadcasts: UTF-8 when they are, else the legacy code page, and
    // every byte keeps a character either way.
    if (DecodeNetworkName(reinterpret_cast<const char*>(name), bytes, out->ssid, SCAN_SSID_CHARS) > 0)
        return;
    char text[20];
    const BYTE* mac = out->bssid;
    // "NoName-" and 12 hex digits make 19 characters, which with the terminator fill the buffer
    // exactly.
    std::snprintf(text, sizeof text, "NoName-%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    for (size_t i = 0; text[i] != 0; ++i)
        out->ssid[i] = static_cast<WCHAR>(text[i]);
}

int32_t CBssidListDecoder::RssiFromField(const BYTE* field)
{
    // Here the value sits in the upper half: bytes 00 00 C4 FF give 0xFFC4, which is -60.
    if (field[0] == 0 && field[1] == 0 && field[3] == 0xFF)
        return static_cast<int16_t>(GetU16LE(field + 2));
    return static_cast<int32_t>(GetU32LE(field));
}

uint32_t CBssidListDecoder::ChannelFromDsConfig(uint32_t dsConfig)
{
    if (dsConfig <= 14)
        return dsConfig;
    // Larger values are frequencies in kHz: 2437000 gives 30000 / 5000 = channel 6.
    return (dsConfig - 2407000u) / 5000u;
}

int32_t CBssidListDecoder::SecurityFromElements(const BYTE* block, uint32_t length)
{
    if (length < kIeFixedBytes)
        return kNoElements;
    int32_t result = static_cast<int32_t>(SECURITY_OPEN);
    size_t pos = kIeFixedBytes;
    // pos never passes length, so the unsigned difference cannot wrap.
    while (length - pos >= 2) {
        BYTE id = block[pos];
        size_t len = block[pos + 1];
        size_t total = 2 + len;
        // A cut-off element ends the walk, and what was found before it stands.
        if (total > length - pos)
            break;
        // Longer elements are stepped over unread. Among matches, the last one decides.
        if (total <= kLargestInspectedElement) {
            if (id == kIeIdVendor && len >= 4 && std::memcmp(block + pos + 2, kWpaPrefix, 4) == 0)
                result = static_cast<int32_t>(SECURITY_WPA);
            else if (id == kIeIdRsn)
                result = static_cast<int32_t>(SECURITY_WPA2);
        }
        pos += total;
    }
    return result;
}
