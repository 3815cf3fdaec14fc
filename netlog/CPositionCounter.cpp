#include "netlog/CPositionCounter.h"

#include "netlog/KeyedHash.h"

#include <bit>

CPositionCounter::CPositionCounter(size_t positions)
{
    // At most half full, so probe runs stay short.
    size_t capacity = 16;
    while (capacity < positions * 2)
        capacity *= 2;
    m_entries.resize(capacity);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
}

// Exact equality of two positions is equality of their bits for every position it is given: NaN, which
// equals nothing, is kept out by the caller, and signed zeros never pass the export filter.
CPositionCounter::Entry& CPositionCounter::Find(double latitude, double longitude)
{
    const uint64_t lat = std::bit_cast<uint64_t>(latitude);
    const uint64_t lon = std::bit_cast<uint64_t>(longitude);
    const size_t mask = m_entries.size() - 1;
    // Hashing the latitude before the longitude joins it keeps chosen pairs from cancelling each other.
    const uint64_t seed = ProcessHashSeed();
    size_t i = static_cast<size_t>(KeyedHash(KeyedHash(lat, seed) ^ lon, seed) >> m_shift);
    for (;; i = (i + 1) & mask) {
        Entry& entry = m_entries[i];
        if (entry.count == 0) {
            entry.latitude = lat;
            entry.longitude = lon;
            return entry;
        }
        if (entry.latitude == lat && entry.longitude == lon)
            return entry;
    }
}

void CPositionCounter::Count(double latitude, double longitude)
{
    ++Find(latitude, longitude).count;
}

void CPositionCounter::Take(double latitude, double longitude, uint32_t* sameSpot, uint32_t* before)
{
    Entry& entry = Find(latitude, longitude);
    *sameSpot = entry.count;
    *before = entry.taken++;
}
