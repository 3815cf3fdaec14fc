#pragma once
// A flat hash index from a 64-bit key to a record's slot in the log's storage. Open addressing with
// linear probing in two parallel arrays, so a million records cost two arrays and no heap node each.
// Keys are unique: the caller looks a key up before inserting it. Entries are never removed one by one.

#include <cstddef>
#include <cstdint>
#include <vector>

class CSlotIndex {
public:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // The slot stored under key, or kNoSlot.
    uint32_t Find(uint64_t key) const;

    // Stores slot under a key that is not in the index yet. Reserve first for one more entry: Insert
    // itself never allocates.
    void Insert(uint64_t key, uint32_t slot);

    // Makes room for count entries in all; may throw std::bad_alloc, leaving the index as it was.
    void Reserve(size_t count);

    void Clear();
    size_t Size() const { return m_size; }

private:
    size_t Bucket(uint64_t key) const;
    void Rehash(size_t capacity);

    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_slots; // kNoSlot marks an empty entry
    size_t m_size = 0;
    unsigned m_shift = 64;
};
