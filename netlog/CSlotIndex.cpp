#include "netlog/CSlotIndex.h"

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

uint32_t CSlotIndex::Find(uint64_t key) const
{
    if (m_slots.empty())
        return kNoSlot;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Bucket(key);; i = (i + 1) & mask) {
        if (m_slots[i] == kNoSlot)
            return kNoSlot;
        if (m_keys[i] == key)
            return m_slots[i];
    }
}

void CSlotIndex::Insert(uint64_t key, uint32_t slot)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = Bucket(key);
    while (m_slots[i] != kNoSlot)
        i = (i + 1) & mask;
    m_keys[i] = key;
    m_slots[i] = slot;
    ++m_size;
}

void CSlotIndex::Reserve(size_t count)
{
    size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while (Overfull(count, capacity))
        capacity *= 2;
    if (capacity != m_slots.size())
        Rehash(capacity);
}

void CSlotIndex::Clear()
{
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_size = 0;
    m_shift = 64;
}

void CSlotIndex::Rehash(size_t capacity)
{
    std::vector<uint64_t> keys(capacity);
    std::vector<uint32_t> slots(capacity, kNoSlot);
    keys.swap(m_keys);
    slots.swap(m_slots);
    m_shift = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
        --m_shift;
    m_size = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] != kNoSlot)
            Insert(keys[i], slots[i]);
}
