#pragma once
// A flat hash index from a 64-bit key to a record's slot in the log's storage. Open addressing with
// linear probing over one array of entries, so a million records cost one array and no heap node
// each, and a lookup touches one cache line. Keys are unique: the caller looks a key up before inserting
// it. Entries are never removed one by one.

#include "netlog/HugePageAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSlotIndex {
public:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // The slot stored under key, or kNoSlot.
    uint32_t Find(uint64_t key) const;

    // Starts loading the entry where key's search begins, so that a batch of lookups overlaps its
    // memory waits.
    void Prefetch(uint64_t key) const;

    // Stores slot under a key that is not in the index yet. Reserve first for one more entry: Insert
    // itself never allocates.
    void Insert(uint64_t key, uint32_t slot);

    // Makes room for count entries in all; may throw std::bad_alloc, leaving the index as it was.
    void Reserve(size_t count);

    void Clear();
    size_t Size() const { return m_size; }

private:
    struct Entry {
        uint64_t key = 0;
        uint32_t slot = kNoSlot; // kNoSlot marks an empty entry
    };

    size_t Bucket(uint64_t key) const;
    void Rehash(size_t capacity);

    std::vector<Entry, HugePageAllocator<Entry>> m_entries;
    size_t m_size = 0;
    unsigned m_shift = 64;
};
