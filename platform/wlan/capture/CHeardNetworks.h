#pragma once
// The networks a passive radio has heard, as a driver's BSS list: one entry per BSSID, with the elements
// of its latest beacon or probe response and the signal of its strongest frame since the previous list,
// so that the best signal a scan keeps is the strongest heard, not whichever frame came last. A network
// stays in the list while it was heard within the last 10 seconds; older entries are forgotten, so the
// table holds what was heard lately, however long the capture, and never more than kMaxNetworks.
//
// Every frame costs O(1): the networks are chained from the least to the most recently heard, so ageing
// out takes what is forgotten from the chain's head and a full table turns a newcomer away after one
// look at it; a second chain keeps the order in which they were first heard.

#include "platform/wlan/IWlanBackend.h"
#include "platform/wlan/NdisLayout.h"
#include "platform/wlan/capture/CCaptureFrameParser.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CHeardNetworks {
public:
    static constexpr uint64_t kHeardWindowUs = 10'000'000;
    static constexpr size_t kMaxNetworks = kMaxListEntries;

    // Records a beacon heard at timeUs (capture time in microseconds; a time earlier than the latest
    // counts as that one). False when the network is new and the table is full of networks heard
    // within the window.
    bool Hear(const CapturedBeacon& beacon, uint64_t timeUs);

    // The networks heard within the window that ends at nowUs, in the order they were first heard. The
    // next list's signals start again from the frames heard after this one; a network not heard since
    // keeps the signal it had.
    std::vector<WlanBss> NetworksAt(uint64_t nowUs);

    size_t Size() const { return m_slots.size(); }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Link {
        uint32_t prev = kNone;
        uint32_t next = kNone;
    };
    struct Chain {
        uint32_t head = kNone;
        uint32_t tail = kNone;
    };
    struct Heard {
        std::array<BYTE, 6> mac{};
        std::vector<BYTE> body; // its room is kept when the slot is used again
        int32_t signalDbm = -100;
        uint32_t radiotapMhz = 0;
        uint64_t lastUs = 0;
        bool heardSinceList = false;
        Link byTime;
        Link byOrder;
    };

    uint32_t AddNetwork(uint64_t key, const BYTE* mac);
    void ForgetHeardBefore(uint64_t timeUs);
    void Append(Chain* chain, Link Heard::*link, uint32_t slot);
    void Unlink(Chain* chain, Link Heard::*link, uint32_t slot);
    static WlanBss AsDriverEntry(const Heard& heard);

    std::vector<Heard> m_heard;
    std::vector<uint32_t> m_freeSlots;
    std::unordered_map<uint64_t, uint32_t> m_slots; // MAC address to slot
    Chain m_byTime;                                 // least recently heard first; lastUs never decreases along it
    Chain m_byOrder;                                // first heard first
    uint64_t m_latestUs = 0;
};
