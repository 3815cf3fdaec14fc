#pragma once
// The network log file (".qdl"): a 9-byte header, then 135-byte records, every field little-endian with
// no padding. The byte layout is described in docs/log-file.md.

#include "netlog/CNetworkRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace LogFile {

constexpr std::string_view kMagic = "QDL00";
constexpr size_t kHeaderSize = 9; // magic, then the int32 record count
constexpr size_t kRecordSize = 135;
constexpr size_t kSsidUnits = 32; // the name field: 64 bytes of UTF-16LE

// Offsets of the fields within a record.
constexpr size_t kIdOffset = 0;
constexpr size_t kActiveOffset = 4;
constexpr size_t kFirstSeenOffset = 5;
constexpr size_t kLastSeenOffset = 13;
constexpr size_t kBestRssiOffset = 21;
constexpr size_t kWorstRssiOffset = 25;
constexpr size_t kLatitudeOffset = 29;
constexpr size_t kLongitudeOffset = 37;
constexpr size_t kHdopOffset = 45;
constexpr size_t kBssidOffset = 49;
constexpr size_t kSsidOffset = 55;
constexpr size_t kRssiOffset = 119;
constexpr size_t kChannelOffset = 123;
constexpr size_t kModeOffset = 127;
constexpr size_t kSecurityOffset = 131;

void EncodeHeader(int32_t count, uint8_t* out);

// Writes the record's stored fields into kRecordSize bytes.
void EncodeRecord(const CNetworkRecord& record, uint8_t* out);

// Reads kRecordSize bytes into a fresh record with nothing pending and its name always terminated (a
// full 32-unit name keeps all 32 units). The active flag is the stored one; a load clears it.
CNetworkRecord DecodeRecord(const uint8_t* in);

} // namespace LogFile
