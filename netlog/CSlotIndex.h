#pragma once
// A flat hash index from a 64-bit key to a record's slot in the log's storage. Open addressing with
// linear probing over one array of entries, so a million records cost one array and no heap node
// each, and a lookup touches one cache line. Keys are unique: the caller looks a key up before inserting
// it. Entries are never removed one by one.

#include "netlog/HugePageAllocator.h"
#include "netlog/KeyedHash.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CSlotIndex {
public:
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    // The slot stored under key, or kNoSlot.
    uint32_t Find(uint64_t key) const { return m_entries.empty() ? kNoSlot : FindFrom(Bucket(key), key); }

    // Starts loading the entry where key's search begins, so that a batch of lookups overlaps its
    // memory waits.
    void Prefetch(uint64_t key) const
    {
        if (!m_entries.empty())
            __builtin_prefetch(&m_entries[Bucket(key)]);
    }

    // Stores slot under a key that is not in the index yet. Reserve first for one more entry: Insert
    // itself never allocates.
    void Insert(uint64_t key, uint32_t slot) { InsertFrom(Bucket(key), key, slot); }

    // The slot stored under key; when there is none, stores slot under key and answers kNoSlot. Reserve
    // first for one more entry.
    uint32_t FindOrInsert(uint64_t key, uint32_t slot) { return FindOrInsertFrom(Bucket(key), key, slot); }

    // Makes room for count entries in all; may throw std::bad_alloc, leaving the index as it was.
    void Reserve(size_t count);

    // The batch operations below serve a million keys at once, for a table far larger than the caches:
    // the keys go through the table one region after another, so that each region is fetched from
    // memory once instead of every key waiting for memory of its own.

    // Fills an empty index with slot i under keys[i] for every i. False, the index left empty, when a
    // key repeats. May throw std::bad_alloc, leaving the index empty.
    bool FillEmpty(std::span<const uint64_t> keys);
    // slots[i] = Find(keys[i]) for every i.
    void FindAll(std::span<const uint64_t> keys, std::span<uint32_t> slots) const;
    // Stores slot firstSlot + i under keys[i] for every i: keys that are distinct and not in the index
    // yet. Reserve first for all of them.
    void InsertAbsent(std::span<const uint64_t> keys, uint32_t firstSlot);

    void Clear();
    size_t Size() const { return m_size; }

private:
    struct Entry {
        uint64_t key = 0;
        uint32_t slot = kNoSlot; // kNoSlot marks an empty entry
    };

    // The keyed hash's top bits choose the bucket.
    size_t Bucket(uint64_t key) const { return static_cast<size_t>(KeyedHash(key, m_seed) >> m_shift); }
    size_t Next(size_t i) const { return (i + 1) & (m_entries.size() - 1); }

    // Find, Insert and FindOrInsert for a key whose bucket is known.
    uint32_t FindFrom(size_t i, uint64_t key) const
    {
        for (;; i = Next(i)) {
            const Entry& entry = m_entries[i];
            if (entry.slot == kNoSlot)
                return kNoSlot;
            if (entry.key == key)
                return entry.slot;
        }
    }
    void InsertFrom(size_t i, uint64_t key, uint32_t slot)
    {
        while (m_entries[i].slot != kNoSlot)
            i = Next(i);
        m_entries[i] = Entry{key, slot};
        ++m_size;
    }
    uint32_t FindOrInsertFrom(size_t i, uint64_t key, uint32_t slot)
    {
        for (; m_entries[i].slot != kNoSlot; i = Next(i))
            if (m_entries[i].key == key)
                return m_entries[i].slot;
        m_entries[i] = Entry{key, slot};
        ++m_size;
        return kNoSlot;
    }
    void Rehash(size_t capacity);
    template <typename Visit> bool ForEachByRegion(std::span<const uint64_t> keys, Visit&& visit) const;

    HugePageVector<Entry> m_entries;
    size_t m_size = 0;
    unsigned m_shift = 64;
    uint64_t m_seed = ProcessHashSeed();
};
