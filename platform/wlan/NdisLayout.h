#pragma once
// Byte layouts of the driver requests and of the BSSID list, little-endian, with the helpers that read
// and write them. The layouts are those the adapter class reads; see docs/scenario-file.md for how the
// simulator fills them.

#include "platform/base/LittleEndian.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>

// Request header: Oid (4), device name token (4), then the OID's data.
constexpr size_t kOidRequestOidOffset = 0;
constexpr size_t kOidRequestNameOffset = 4;
constexpr size_t kOidRequestDataOffset = 8;
constexpr size_t kOidRequestSize = 12;         // header with 4 data bytes
constexpr size_t kBssidRequestSize = 18;       // header with 10 data bytes, the first 6 the MAC address
constexpr size_t kBssidListRequestSize = 8192; // header with the list, the size of a first query

// NDIS_802_11_BSSID_LIST_EX in Data: NumberOfItems (4), then the entries back to back.
constexpr size_t kListItemsOffset = 0;
constexpr size_t kListFirstEntryOffset = 4;

// NDIS_WLAN_BSSID_EX: offsets from the entry's start.
constexpr size_t kEntryLengthOffset = 0;
constexpr size_t kEntryMacOffset = 4;
constexpr size_t kEntrySsidLengthOffset = 12;
constexpr size_t kEntrySsidOffset = 16;
constexpr size_t kEntrySsidBytes = 32;
constexpr size_t kEntryPrivacyOffset = 48;
constexpr size_t kEntryRssiOffset = 52;
constexpr size_t kEntryNetworkTypeOffset = 56;
constexpr size_t kEntryConfigurationOffset = 60; // Length, BeaconPeriod, ATIMWindow, DSConfig, FH (32)
constexpr size_t kEntryDsConfigOffset = 72;
constexpr size_t kEntryInfrastructureModeOffset = 92;
constexpr size_t kEntrySupportedRatesOffset = 96;
constexpr size_t kEntryIeLengthOffset = 112;
constexpr size_t kEntryIesOffset = 116;
constexpr size_t kEntryFixedSize = 116;

// A management frame carries at most 2304 bytes of body, so no beacon's element block (fixed fields
// included) is longer; a longer one is a damaged frame.
constexpr size_t kMaxBeaconBody = 2304;

// The most networks one list query hands over, the bound on what a crowded place (or anyone sending
// beacons for made-up networks) can make the adapter class hold; and the bytes such a list takes with
// every element block at its longest, header included.
constexpr size_t kMaxListEntries = 16384;
constexpr size_t kMaxListRequestSize =
    kOidRequestDataOffset + kListFirstEntryOffset + kMaxListEntries * (kEntryFixedSize + kMaxBeaconBody);

// The element block starts with 12 fixed bytes: timestamp (8), beacon interval (2), capability (2).
constexpr size_t kIeFixedBytes = 12;
// Capability bits of the fixed fields.
constexpr uint16_t kCapabilityEss = 0x0001;
constexpr uint16_t kCapabilityIbss = 0x0002;
constexpr uint16_t kCapabilityPrivacy = 0x0010;

constexpr BYTE kIeIdSsid = 0;
constexpr BYTE kIeIdRsn = 48;
constexpr BYTE kIeIdVendor = 221;
