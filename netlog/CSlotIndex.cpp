#include "netlog/CSlotIndex.h"

#include <algorithm>
#include <bit>
#include <new>
#include <vector>

namespace {

// The table is kept at most three quarters full, so a probe sequence stays short.
bool Overfull(size_t count, size_t capacity)
{
    return count * 4 > capacity * 3;
}

// Regions of 2^13 entries (128 KiB) fit a core's second-level cache.
constexpr unsigned kRegionBits = 13;
// Fewer keys than one for every 2^5 entries (eight cache lines) are cheaper looked up one by one than
// with a read through the whole table.
constexpr unsigned kSparseShift = 5;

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
    HugePageVector<Entry> entries(capacity);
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

bool CSlotIndex::FillEmpty(std::span<const uint64_t> keys)
{
    Reserve(keys.size());
    const bool unique = ForEachByRegion(keys, [&](uint64_t key, size_t i, size_t bucket) {
        return FindOrInsertFrom(bucket, key, static_cast<uint32_t>(i)) == kNoSlot;
    });
    if (!unique)
        Clear();
    return unique;
}

void CSlotIndex::FindAll(std::span<const uint64_t> keys, std::span<uint32_t> slots) const
{
    ForEachByRegion(keys, [&](uint64_t key, size_t i, size_t bucket) {
        slots[i] = m_entries.empty() ? kNoSlot : FindFrom(bucket, key);
        return true;
    });
}

void CSlotIndex::InsertAbsent(std::span<const uint64_t> keys, uint32_t firstSlot)
{
    ForEachByRegion(keys, [&](uint64_t key, size_t i, size_t bucket) {
        InsertFrom(bucket, key, firstSlot + static_cast<uint32_t>(i));
        return true;
    });
}

// Calls visit(keys[i], i, bucket of keys[i]) for every i until a call answers false; false then. Keys
// few against the table are visited in order. Otherwise they are sorted by the region of the table where
// their search begins (a stable counting sort on the hash's top bits, so that repeats keep their order),
// and each region is read through once in order before its keys are visited: the region then comes from
// memory as one stream, where every key would wait for memory of its own. Without the memory for the
// sort, the keys are visited in order.
template <typename Visit> bool CSlotIndex::ForEachByRegion(std::span<const uint64_t> keys, Visit&& visit) const
{
    const unsigned tableBits = static_cast<unsigned>(std::countr_zero(m_entries.size()));
    auto visitInOrder = [&] {
        for (size_t i = 0; i < keys.size(); ++i)
            if (!visit(keys[i], i, m_entries.empty() ? 0 : Bucket(keys[i])))
                return false;
        return true;
    };
    if (m_entries.empty() || tableBits <= kRegionBits || keys.size() < (m_entries.size() >> kSparseShift))
        return visitInOrder();

    // The sorted keys keep their index and their bucket's place in its region.
    struct Sorted {
        uint64_t key;
        uint32_t index;
        uint32_t inRegion;
    };
    const size_t regionCount = size_t(1) << (tableBits - kRegionBits);
    const size_t regionMask = (size_t(1) << kRegionBits) - 1;
    std::vector<size_t> starts;
    HugePageVector<Sorted> sorted;
    try {
        starts.assign(regionCount + 1, 0);
        sorted.resize(keys.size());
    } catch (const std::bad_alloc&) {
        return visitInOrder();
    }
    for (uint64_t key : keys)
        ++starts[(Bucket(key) >> kRegionBits) + 1];
    for (size_t region = 1; region <= regionCount; ++region)
        starts[region] += starts[region - 1];
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t bucket = Bucket(keys[i]);
        sorted[starts[bucket >> kRegionBits]++] =
            Sorted{keys[i], static_cast<uint32_t>(i), static_cast<uint32_t>(bucket & regionMask)};
    }
    // Each region's start moved to the next region's: its keys are the ones before it, after the
    // previous region's.
    for (size_t region = 0; region < regionCount; ++region) {
        const size_t first = region << kRegionBits;
        // The reads are volatile, so that they stay.
        for (size_t entry = first; entry <= first + regionMask; entry += 64 / sizeof(Entry))
            static_cast<void>(*static_cast<const volatile uint32_t*>(&m_entries[entry].slot));
        for (size_t i = region == 0 ? 0 : starts[region - 1]; i < starts[region]; ++i)
            if (!visit(sorted[i].key, sorted[i].index, first | sorted[i].inRegion))
                return false;
    }
    return true;
}
