#include "netlog/CNetworkSightings.h"

#include "platform/base/Utf16.h"

#include <algorithm>

namespace {

uint64_t MacKey(const std::array<BYTE, 6>& bssid)
{
    uint64_t key = 0;
    for (BYTE b : bssid)
        key = key << 8 | b;
    return key;
}

// The record holds 32 units of a name; a surrogate pair that the cut would split is left out whole.
void StoreName(WStringView name, CNetworkRecord* record)
{
    std::fill(std::begin(record->ssid), std::end(record->ssid), 0);
    size_t length = std::min(name.size(), RECORD_SSID_UNITS - 1);
    if (length < name.size() && length > 0 && IsHighSurrogate(name[length - 1]))
        --length;
    std::copy_n(name.begin(), length, record->ssid);
}

} // namespace

void CNetworkSightings::Add(const CsvSighting& sighting)
{
    auto [found, added] = m_byMac.try_emplace(MacKey(sighting.bssid), m_records.size());
    if (added) {
        CNetworkRecord& n = m_records.emplace_back();
        std::copy(sighting.bssid.begin(), sighting.bssid.end(), n.bssid);
        n.id = static_cast<int32_t>(m_records.size() - 1);
        n.firstSeen = n.lastSeen = sighting.time;
        n.bestRssi = n.worstRssi = sighting.rssi;
        TakeLatest(sighting, &n);
        TakePosition(sighting, &n);
        return;
    }
    CNetworkRecord& r = m_records[found->second];
    if (sighting.time >= r.lastSeen) {
        TakeLatest(sighting, &r);
        r.lastSeen = sighting.time;
    }
    r.firstSeen = std::min(r.firstSeen, sighting.time);
    // A record without a position takes the signal of the first row that has one, even a weaker one.
    if (sighting.rssi > r.bestRssi || (r.latitude == 0.0 && sighting.latitude != 0.0)) {
        r.bestRssi = sighting.rssi;
        TakePosition(sighting, &r);
    }
    r.worstRssi = std::min(r.worstRssi, sighting.rssi);
}

void CNetworkSightings::TakeLatest(const CsvSighting& sighting, CNetworkRecord* record)
{
    StoreName(sighting.ssid, record);
    record->rssi = sighting.rssi;
    record->channel = sighting.channel;
    record->infrastructureMode = sighting.infrastructureMode;
    record->security = sighting.security;
}

// A row without a position leaves the record's position as it was.
void CNetworkSightings::TakePosition(const CsvSighting& sighting, CNetworkRecord* record)
{
    if (sighting.latitude == 0.0)
        return;
    record->latitude = sighting.latitude;
    record->longitude = sighting.longitude;
    record->hdop = sighting.hdop;
}

uint32_t CNetworkSightings::StoredChannel(int64_t number, int64_t frequencyMhz)
{
    // The adapter class stores a frequency f as (f - 2407) / 5: 5 GHz channel c as 518 + c, 6 GHz
    // channel c as 708 + c, 2484 MHz (channel 14) as 15.
    if (frequencyMhz > 2407 && frequencyMhz <= 7125)
        return static_cast<uint32_t>((frequencyMhz - 2407) / 5);
    if (number >= 1 && number <= 14)
        return static_cast<uint32_t>(number);
    if (number > 14 && number <= 177)
        return static_cast<uint32_t>(518 + number);
    return 0;
}
