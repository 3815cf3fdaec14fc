#pragma once
// Counts the records at each exact position, for spreading networks that share one spot in two passes
// over the log: a first that counts every position, a second that takes them again in the same order.
// A flat open-addressing table keyed by the bit patterns of latitude and longitude, sized once for every
// record, so it never grows while it is filled.
//
// At a million records the table is far larger than the caches, and every position is a wait for
// memory. The first pass therefore looks each position up a few records after it was handed in, its
// entry fetched meanwhile, and remembers the entry it found; the second fetches the entries of the
// positions ahead of the one it takes. The waits overlap, and the cost per record stays what it is for
// a small log.

#include "netlog/HugePageAllocator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPositionCounter {
public:
    // Room for up to positions counted positions.
    explicit CPositionCounter(size_t positions);

    // The first pass: one call per record with a position, in walk order.
    void Count(double latitude, double longitude);

    // The second pass, in the order of the first: how many records share the next counted position, and
    // how many of them were taken before; counts this one as taken.
    void Take(uint32_t* sameSpot, uint32_t* before);

private:
    struct Entry {
        uint64_t latitude = 0;
        uint64_t longitude = 0;
        uint32_t count = 0; // 0 marks an empty entry
        uint32_t taken = 0;
    };

    struct Pending {
        uint64_t latitude;
        uint64_t longitude;
        size_t home;
    };

    static constexpr size_t kAhead = 16;

    void CountPending(const Pending& position);
    void FinishCounting();

    HugePageVector<Entry> m_entries;
    unsigned m_shift = 64;
    // The entry of each counted position, in the order counted.
    HugePageVector<uint32_t> m_entryOf;
    std::array<Pending, kAhead> m_pending{};
    size_t m_pendingCount = 0;
    size_t m_taken = 0;
};
