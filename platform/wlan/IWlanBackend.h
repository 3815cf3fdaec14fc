#pragma once
// What a wireless backend answers: the adapters, their medium, their associated access point, scan
// requests and the list of networks the driver holds. The device layer (NdisApi.cpp) turns these plain
// answers into the driver's byte layouts, so backends never see a request buffer.

#include "platform/base/Types.h"
#include "platform/base/WString.h"

#include <array>
#include <cstdint>
#include <vector>

// One network as a driver holds it, before it is packed into an NDIS_WLAN_BSSID_EX entry.
struct WlanBss {
    std::array<BYTE, 6> mac{};
    uint32_t ssidLength = 0;         // the SsidLength field as sent, which may exceed the 32 bytes
    std::array<BYTE, 32> ssid{};     // name bytes as broadcast, zero-filled
    uint32_t privacy = 0;            // 0 or 1
    uint32_t rssiField = 0;          // the Rssi field's 32 bits, in whichever layout the driver uses
    uint32_t dsConfig = 0;           // centre frequency in kHz, or a channel number
    uint32_t infrastructureMode = 1; // 0 ad hoc, 1 infrastructure, 2 automatic
    std::vector<BYTE> ies;           // the 12 fixed bytes, then the information elements
    int32_t signalDbm = 0;           // for choosing which entries to keep when the buffer is full
};

class IWlanBackend {
public:
    virtual ~IWlanBackend() = default;

    // Whether "UIO1:" can be opened at all.
    virtual bool CanOpenDriver() = 0;

    // "NDS0:": false (with an error code) when the device cannot be opened.
    virtual bool OpenAdapterList(LONG* error) = 0;

    // The adapter names in the driver's order; false with an error code when they cannot be read.
    virtual bool ListAdapters(std::vector<WString>* names, LONG* error) = 0;

    // OID_GEN_PHYSICAL_MEDIUM.
    virtual bool QueryPhysicalMedium(const WString& adapter, DWORD* medium, LONG* error) = 0;

    // OID_802_11_BSSID: *associated false means the driver answers with no data.
    virtual bool QueryAssociatedBssid(const WString& adapter, std::array<BYTE, 6>* mac, bool* associated,
                                      LONG* error) = 0;

    // OID_802_11_BSSID_LIST_SCAN.
    virtual bool RequestScan(const WString& adapter, LONG* error) = 0;

    // OID_802_11_BSSID_LIST: the networks the driver holds now.
    virtual bool QueryBssidList(const WString& adapter, std::vector<WlanBss>* list, LONG* error) = 0;
};
