#include "netlog/CPositionCounter.h"

#include "netlog/KeyedHash.h"

#include <algorithm>
#include <bit>

CPositionCounter::CPositionCounter(size_t positions)
{
    // At most half full, so probe runs stay short.
    size_t capacity = 16;
    while (capacity < positions * 2)
        capacity *= 2;
    m_entries.resize(capacity);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    m_entryOf.reserve(positions);
}

// Exact equality of two positions is equality of their bits for every position it is given: NaN, which
// equals nothing, is kept out by the caller, and signed zeros never pass the export filter.
void CPositionCounter::Count(double latitude, double longitude)
{
    const uint64_t lat = std::bit_cast<uint64_t>(latitude);
    const uint64_t lon = std::bit_cast<uint64_t>(longitude);
    // Hashing the latitude before the longitude joins it keeps chosen pairs from cancelling each other.
    const uint64_t seed = ProcessHashSeed();
    const size_t home = static_cast<size_t>(KeyedHash(KeyedHash(lat, seed) ^ lon, seed) >> m_shift);
    __builtin_prefetch(&m_entries[home]);
    Pending& slot = m_pending[m_pendingCount % kAhead];
    if (m_pendingCount >= kAhead)
        CountPending(slot);
    slot = Pending{lat, lon, home};
    ++m_pendingCount;
}

void CPositionCounter::CountPending(const Pending& position)
{
    const size_t mask = m_entries.size() - 1;
    for (size_t i = position.home;; i = (i + 1) & mask) {
        Entry& entry = m_entries[i];
        if (entry.count == 0) {
            entry.latitude = position.latitude;
            entry.longitude = position.longitude;
        } else if (entry.latitude != position.latitude || entry.longitude != position.longitude) {
            continue;
        }
        ++entry.count;
        m_entryOf.push_back(static_cast<uint32_t>(i));
        return;
    }
}

// The positions still waiting in the ring, oldest first.
void CPositionCounter::FinishCounting()
{
    const size_t waiting = std::min(m_pendingCount, kAhead);
    for (size_t n = m_pendingCount - waiting; n < m_pendingCount; ++n)
        CountPending(m_pending[n % kAhead]);
    m_pendingCount = 0;
}

void CPositionCounter::Take(uint32_t* sameSpot, uint32_t* before)
{
    if (m_pendingCount > 0)
        FinishCounting();
    if (m_taken + kAhead < m_entryOf.size())
        __builtin_prefetch(&m_entries[m_entryOf[m_taken + kAhead]]);
    Entry& entry = m_entries[m_entryOf[m_taken++]];
    *sameSpot = entry.count;
    *before = entry.taken++;
}
