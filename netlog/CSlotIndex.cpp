#include "netlog/CSlotIndex.h"

#include <bit>

namespace {

// The table is kept at most three quarters full, so a probe sequence stays short.
bool Overfull(size_t count, size_t capacity)
{
    return count * 4 > capacity * 3;
}

} // namespace

size_t CSlotIndex::Bucket(uint64_t key) const
{
    // Fibonacci hashing spreads sequential ids and MAC addresses of one vendor over the whole table.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
}

void CSlotIndex::Prefetch(uint64_t key) const
{
    if (!m_entries.empty())
        __builtin_prefetch(&m_entries[Bucket(key)]);
}

uint32_t CSlotIndex::Find(uint64_t key) const
{
    if (m_entries.empty())
        return kNoSlot;
    const size_t mask = m_entries.size() - 1;
    for (size_t i = Bucket(key);; i = (i + 1) & mask) {
        const Entry& entry = m_entries[i];
        if (entry.slot == kNoSlot)
            return kNoSlot;
        if (entry.key == key)
            return entry.slot;
    }
}

void CSlotIndex::Insert(uint64_t key, uint32_t slot)
{
    const size_t mask = m_entries.size() - 1;
    size_t i = Bucket(key);
    while (m_entries[i].slot != kNoSlot)
        i = (i + 1) & mask;
    m_entries[i] = Entry{key, slot};
    ++m_size;
}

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
    for (const Entry& entry : entries)
        if (entry.slot != kNoSlot)
            Insert(entry.key, entry.slot);
}
