#pragma once
// Gathers the rows of another mapper's file into one record per MAC address, as the log's merge of its
// scans would have made them: the latest row gives the name, channel, type, security and latest signal;
// the strongest row gives the best signal and its position; first and last seen span the rows' times.
// Records come out in the order their MAC addresses first appeared, inactive, with ids 0, 1, ...

#include "netlog/CNetworkRecord.h"
#include "platform/base/WString.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// One row of such a file: one network heard once.
struct CsvSighting {
    std::array<BYTE, 6> bssid{};
    WString ssid;
    int32_t rssi = 0;
    uint32_t channel = 0; // as the log stores it (see wifi/WifiChannel.h)
    uint32_t infrastructureMode = 1;
    uint32_t security = 0;
    double time = 0.0; // OLE Automation date, local time
    double latitude = 0.0;
    double longitude = 0.0;
    int32_t hdop = 0;
};

class CNetworkSightings {
public:
    void Add(const CsvSighting& sighting);

    const std::vector<CNetworkRecord>& Records() const { return m_records; }

    // The channel as the log stores it, from a channel number and, when known (not 0), its frequency in
    // MHz: frequencies as the adapter class turns them into channels, numbers above 14 as 5 GHz channels.
    static uint32_t StoredChannel(int64_t number, int64_t frequencyMhz);

private:
    static void TakeLatest(const CsvSighting& sighting, CNetworkRecord* record);
    static void TakePosition(const CsvSighting& sighting, CNetworkRecord* record);

    std::vector<CNetworkRecord> m_records;
    std::unordered_map<uint64_t, size_t> m_byMac;
};
