#pragma once
// The networks a passive radio has heard, as a driver's BSS list: one entry per BSSID, as its latest
// beacon or probe response showed it. A network stays in the list while it was heard within the last
// 10 seconds; older entries are forgotten, so the table holds what was heard lately, however long the
// capture, and never more than kMaxNetworks networks.

#include "platform/wlan/CCaptureFrameParser.h"
#include "platform/wlan/IWlanBackend.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CHeardNetworks {
public:
    static constexpr uint64_t kHeardWindowUs = 10'000'000;
    static constexpr size_t kMaxNetworks = 16384;

    // Records a beacon heard at timeUs (capture time in microseconds, not decreasing from call to call).
    // False when the network is new and the table is full of networks heard within the window.
    bool Hear(const CapturedBeacon& beacon, uint64_t timeUs);

    // The networks heard within the window that ends at nowUs, in the order they were first heard.
    std::vector<WlanBss> NetworksAt(uint64_t nowUs);

    size_t Size() const { return m_networks.size(); }

private:
    struct Heard {
        std::array<BYTE, 6> mac{};
        std::vector<BYTE> body;
        int32_t signalDbm = -100;
        uint32_t radiotapMhz = 0;
        uint64_t lastUs = 0;
        uint64_t order = 0;
    };
    void ForgetHeardBefore(uint64_t timeUs);
    static WlanBss AsDriverEntry(const Heard& heard);

    std::unordered_map<uint64_t, Heard> m_networks;
    uint64_t m_nextOrder = 0;
};
