#pragma once
// A simulated wireless neighbourhood over time (see docs/scenario-file.md): which adapters exist, whether
// the drivers open, which networks the driver holds at each moment with their signal, which access point
// is associated, and which requests fail. Times are milliseconds since the backend was opened.

#include "platform/base/WString.h"
#include "platform/wlan/IWlanBackend.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CScenario {
public:
    struct Window {
        uint32_t from = 0;
        uint32_t to = UINT32_MAX;
        bool Contains(uint32_t t) const { return t >= from && t <= to; }
    };

    enum class Medium { Wireless, Wired, QueryFails };
    struct Adapter {
        WString name;
        Medium medium = Medium::Wireless;
    };

    // Signal keyframes (time, dBm), ascending in time; one keyframe is a constant signal. The network
    // is in the list while t lies within the keyframes and within its window.
    struct Network {
        WlanBss bss;
        std::vector<std::pair<uint32_t, int32_t>> signal;
        bool rssi16 = false; // Rssi field in the 16-bit layout (bytes 00 00, then the value)
        Window window;
    };

    struct Association {
        WString adapter;
        std::array<BYTE, 6> mac{};
        Window window;
    };

    enum class Request { Scan, List, Bssid, Medium };
    struct Failure {
        Request request = Request::Scan;
        WString adapter; // empty: every adapter
        Window window;
    };

    enum class AdapterList { Readable, CannotOpen, CannotRead };

    bool driverOpens = true;
    AdapterList adapterList = AdapterList::Readable;
    std::vector<Adapter> adapters;
    std::vector<Network> networks;
    std::vector<Association> associations;
    std::vector<Failure> failures;

    const Adapter* FindAdapter(const WString& name) const;
    bool Fails(Request request, const WString& adapter, uint32_t t) const;
    const Association* AssociationAt(const WString& adapter, uint32_t t) const;
    // The networks in range at t, with their signal of that moment.
    std::vector<WlanBss> NetworksAt(uint32_t t) const;

    static int32_t SignalAt(const Network& network, uint32_t t);
    static bool InRange(const Network& network, uint32_t t);
    static uint32_t RssiField(int32_t dbm, bool rssi16);
};
