#pragma once
// One network of the log. A plain record: the log owns its records and hands out copies only.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>

constexpr size_t RECORD_SSID_UNITS = 33; // 32 characters and a terminating zero

struct CNetworkRecord {
    BYTE bssid[6] = {};                 // MAC address, byte 0 first; identifies the record
    WCHAR ssid[RECORD_SSID_UNITS] = {}; // name as last seen, always zero-terminated
    int32_t rssi = 0;                   // latest signal, dBm
    uint32_t channel = 0;               // as last seen
    uint32_t infrastructureMode = 0;    // 0 ad hoc, 1 infrastructure, other values as reported
    uint32_t security = 0;              // 0 open, 3 WPA, 6 WPA2, any other value WEP
    int32_t id = 0;                     // sequential, unique in the log
    bool active = false;                // in the latest merged scan
    double firstSeen = 0.0;             // OLE Automation date, local time, to the second
    double lastSeen = 0.0;              // likewise
    int32_t bestRssi = 0;               // the position belongs to this signal
    int32_t worstRssi = 0;
    double latitude = 0.0; // at the best signal; 0.0 means no position
    double longitude = 0.0;
    int32_t hdop = 0;               // at the best signal, truncated toward zero
    uint32_t positionAgeAtBest = 0; // pending position interpolation; 0 = none
    uint32_t hdopAgeAtBest = 0;     // pending HDOP interpolation; 0 = none
};
