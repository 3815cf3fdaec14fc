#pragma once
// One network in one scan, as the adapter's BSSID list decoder produces it.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t SECURITY_OPEN = 0;
constexpr uint32_t SECURITY_WEP = 1;
constexpr uint32_t SECURITY_WPA = 3;
constexpr uint32_t SECURITY_WPA2 = 6;

constexpr size_t SCAN_SSID_CHARS = 32;

struct ScanEntry {
    BYTE bssid[6];
    // Up to SCAN_SSID_CHARS characters, zero-filled behind them; the extra unit keeps even a name of
    // 32 characters zero-terminated.
    WCHAR ssid[SCAN_SSID_CHARS + 1];
    int32_t rssi; // dBm
    uint32_t channel;
    uint32_t infrastructureMode; // 0 ad hoc, 1 infrastructure, 2 automatic
    uint32_t security;           // SECURITY_OPEN, _WEP, _WPA or _WPA2
};

// 88 bytes an entry: GetBSSIDs' capacity in bytes counts entries of this size (11264 bytes hold 128).
static_assert(sizeof(ScanEntry) == 88);
