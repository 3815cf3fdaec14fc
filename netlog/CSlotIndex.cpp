#include "netlog/CSlotIndex.h"

#include <bit>

namespace {

// The table is kept at most three quarters full, so a probe sequence stays short.
bool Overfull(size_t count, size_t capacity)
{
    return count * 4 > capacity * 3;
}

} // namespace

void CSlotIndex::Reserve(size_t count)
{
    size_t capacity = m_entries.empty() ? 16 : m_entries.size();
    while (Overfull(count, capacity))
        capacity *= 2;
    if (capacity != m_entries.size())
        Rehash(capacity);
}

void CSlotIndex::Clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_size = 0;
    m_shift = 64;
}

void CSlotIndex::Rehash(size_t capacity)
{
    std::vector<Entry, HugePageAllocator<Entry>> entries(capacity);
    entries.swap(m_entries);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    m_size = 0;
    // The old entries are read in order and land at random in the new table, which is far larger than
    // the caches for a large log: the buckets of the entries a few ahead are fetched meanwhile, so the
    // waits for memory overlap instead of coming one after another.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kAhead < entries.size() && entries[i + kAhead].slot != kNoSlot)
            Prefetch(entries[i + kAhead].key);
        if (entries[i].slot != kNoSlot)
            Insert(entries[i].key, entries[i].slot);
    }
}
