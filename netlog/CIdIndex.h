#pragma once
// The index from record id to slot. Ids are handed out from 0 upwards, so almost all of them live in a
// plain array indexed by id, which a walk in id order reads in sequence; ids far outside the log's count
// (a file can hold any) go to a hash index, so no id makes the array grow beyond twice the log.

#include "netlog/CSlotIndex.h"
#include "netlog/HugePageAllocator.h"

#include <cstdint>
#include <vector>

class CIdIndex {
public:
    static constexpr uint32_t kNoSlot = CSlotIndex::kNoSlot;

    uint32_t Find(int32_t id) const
    {
        if (InRange(id, m_dense.size()) && m_dense[static_cast<size_t>(id)] != kNoSlot)
            return m_dense[static_cast<size_t>(id)];
        return m_sparse.Size() == 0 ? kNoSlot : m_sparse.Find(SparseKey(id));
    }

    // Makes room to insert id into an index of records entries; may throw std::bad_alloc, leaving the
    // index as it was. Insert itself never allocates.
    void Reserve(int32_t id, size_t records)
    {
        if (!InRange(id, m_dense.size()))
            Grow(id, records);
    }
    // Makes room to insert the count ids from first on, first + count - 1 being at most INT32_MAX; as
    // Reserve.
    void ReserveRun(int32_t first, size_t count, size_t records);
    void Insert(int32_t id, uint32_t slot)
    {
        if (InRange(id, m_dense.size()))
            m_dense[static_cast<size_t>(id)] = slot;
        else
            m_sparse.Insert(SparseKey(id), slot);
    }

    void Clear();

private:
    void Grow(int32_t id, size_t records);
    static bool InRange(int32_t id, size_t size) { return id >= 0 && static_cast<size_t>(id) < size; }
    static uint64_t SparseKey(int32_t id) { return static_cast<uint32_t>(id); }

    HugePageVector<uint32_t> m_dense; // slot by id for 0 <= id < size; kNoSlot where there is none
    CSlotIndex m_sparse;              // the ids outside the array, and ids the array grew over later
};
