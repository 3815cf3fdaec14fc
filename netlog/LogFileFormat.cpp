/*
 * Converts the log's header and records to and from their fixed byte layout, field by field, so
 * struct padding and host byte order never reach the file. EncodeRecord and DecodeRecord mirror
 * each other over the same offsets: a field added or moved must change in both. No length is
 * checked here, so the caller must supply kHeaderSize or kRecordSize bytes.
 */
#include "netlog/LogFileFormat.h"

#include "platform/base/LittleEndian.h"

#include <algorithm>

namespace LogFile {

namespace {

// Units after the terminator carry no meaning in the file; the record keeps zeros there. All units are
// taken first and the tail cleared after, which costs less than a test at every unit.
void DecodeName(const uint8_t* in, WCHAR* name)
{
    for (size_t i = 0; i < kSsidUnits; ++i)
        name[i] = GetU16LE(in + 2 * i);
    // With no zero among the 32 units, find returns the end and fill clears nothing, so a full
    // name stays whole. With the first zero at index 2, units 2 to 31 become zero.
    const WCHAR* end = std::find(name, name + kSsidUnits, WCHAR(0));
    std::fill(name + (end - name), name + kSsidUnits, WCHAR(0));
}

} // namespace

void EncodeHeader(int32_t count, uint8_t* out)
{
    std::copy(kMagic.begin(), kMagic.end(), out);
    // The magic fills bytes 0 to 4 without a terminator, and the count takes bytes 5 to 8.
    PutI32LE(out + kMagic.size(), count);
}

void EncodeRecord(const CNetworkRecord& record, uint8_t* out)
{
    PutI32LE(out + kIdOffset, record.id);
    out[kActiveOffset] = record.active ? 1 : 0;
    PutF64LE(out + kFirstSeenOffset, record.firstSeen);
    PutF64LE(out + kLastSeenOffset, record.lastSeen);
    PutI32LE(out + kBestRssiOffset, record.bestRssi);
    PutI32LE(out + kWorstRssiOffset, record.worstRssi);
    PutF64LE(out + kLatitudeOffset, record.latitude);
    PutF64LE(out + kLongitudeOffset, record.longitude);
    PutI32LE(out + kHdopOffset, record.hdop);
    std::copy(record.bssid, record.bssid + 6, out + kBssidOffset);
    // All 32 units are written whatever the name's length: bytes 55 to 118, just before the signal
    // at 119.
    for (size_t i = 0; i < kSsidUnits; ++i)
        PutU16LE(out + kSsidOffset + 2 * i, record.ssid[i]);
    PutI32LE(out + kRssiOffset, record.rssi);
    PutU32LE(out + kChannelOffset, record.channel);
    PutU32LE(out + kModeOffset, record.infrastructureMode);
    PutU32LE(out + kSecurityOffset, record.security);
}

CNetworkRecord DecodeRecord(const uint8_t* in)
{
    CNetworkRecord record;
    record.id = GetI32LE(in + kIdOffset);
    // Any nonzero byte reads as true, and EncodeRecord writes it back as 1.
    record.active = in[kActiveOffset] != 0;
    record.firstSeen = GetF64LE(in + kFirstSeenOffset);
    record.lastSeen = GetF64LE(in + kLastSeenOffset);
    record.bestRssi = GetI32LE(in + kBestRssiOffset);
    record.worstRssi = GetI32LE(in + kWorstRssiOffset);
    record.latitude = GetF64LE(in + kLatitudeOffset);
    record.longitude = GetF64LE(in + kLongitudeOffset);
    record.hdop = GetI32LE(in + kHdopOffset);
    std::copy(in + kBssidOffset, in + kBssidOffset + 6, record.bssid);
    DecodeName(in + kSsidOffset, record.ssid);
    record.rssi = GetI32LE(in + kRssiOffset);
    record.channel = GetU32LE(in + kChannelOffset);
    record.infrastructureMode = GetU32LE(in + kModeOffset);
    record.security = GetU32LE(in + kSecurityOffset);
    return record;
}

} // namespace LogFile
