#pragma once
// The data the scan-tick benchmarks share: a neighbourhood of networks in range (40 for an ordinary
// street, 2,000 for a crowded place) and a log filled with networks out of range.

#include "netlog/CNetworkLog.h"

#include <cstdint>
#include <cstdio>
#include <string>

// A scenario of adapter wlan0 and `networks` networks, a third of them WPA2; `extra` lines follow the
// adapter.
inline std::string Neighbourhood(int networks, const std::string& extra = "")
{
    std::string text = "adapter wlan0 wireless\n" + extra;
    char line[160];
    for (int i = 0; i < networks; ++i) {
        std::snprintf(line, sizeof line, "network 02:00:00:00:%02x:%02x ssid=\"Net %d\" channel=%d signal=%d %s\n",
                      i >> 8 & 0xFF, i & 0xFF, i, 1 + i % 13, -50 - i % 45, i % 3 == 0 ? "privacy=on ie=rsn" : "");
        text += line;
    }
    return text;
}

// Empties the log, then fills it with `records` networks of their own addresses, none of them in range.
inline void FillLog(int64_t records)
{
    theNetworkLog.Clear();
    CNetworkRecord record;
    for (int64_t i = 0; i < records; ++i) {
        record.id = static_cast<int32_t>(i);
        record.bssid[0] = 0x06;
        record.bssid[2] = static_cast<BYTE>(i >> 24);
        record.bssid[3] = static_cast<BYTE>(i >> 16);
        record.bssid[4] = static_cast<BYTE>(i >> 8);
        record.bssid[5] = static_cast<BYTE>(i);
        record.rssi = record.bestRssi = record.worstRssi = -80;
        record.security = static_cast<uint32_t>(i % 4 == 0 ? 0 : 6);
        record.infrastructureMode = 1;
        theNetworkLog.InsertRecord(record);
    }
}
