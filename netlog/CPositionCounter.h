#pragma once
// Counts the records at each exact position, for spreading networks that share one spot in a single
// pass over the log. A flat open-addressing table keyed by the bit patterns of latitude and longitude,
// sized once for every record, so it never grows while it is filled.

#include "netlog/HugePageAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPositionCounter {
public:
    // Room for up to positions distinct positions.
    explicit CPositionCounter(size_t positions);

    void Count(double latitude, double longitude);

    // How many records share this position, and how many of them were taken before; counts this one as
    // taken.
    void Take(double latitude, double longitude, uint32_t* sameSpot, uint32_t* before);

private:
    struct Entry {
        uint64_t latitude = 0;
        uint64_t longitude = 0;
        uint32_t count = 0; // 0 marks an empty entry
        uint32_t taken = 0;
    };

    Entry& Find(double latitude, double longitude);

    std::vector<Entry, HugePageAllocator<Entry>> m_entries;
    unsigned m_shift = 64;
};
