#include "netlog/CIdIndex.h"

#include <algorithm>

namespace {

bool InRange(int32_t id, size_t size)
{
    return id >= 0 && static_cast<size_t>(id) < size;
}

uint64_t SparseKey(int32_t id)
{
    return static_cast<uint32_t>(id);
}

} // namespace

uint32_t CIdIndex::Find(int32_t id) const
{
    if (InRange(id, m_dense.size()) && m_dense[static_cast<size_t>(id)] != kNoSlot)
        return m_dense[static_cast<size_t>(id)];
    return m_sparse.Size() == 0 ? kNoSlot : m_sparse.Find(SparseKey(id));
}

void CIdIndex::Prefetch(int32_t id) const
{
    if (InRange(id, m_dense.size()))
        __builtin_prefetch(&m_dense[static_cast<size_t>(id)]);
    else
        m_sparse.Prefetch(SparseKey(id));
}

void CIdIndex::Reserve(int32_t id, size_t records)
{
    if (InRange(id, m_dense.size()))
        return;
    // The array covers ids up to twice the log's size: enough for every id the log hands out itself.
    const size_t limit = 2 * records + 1024;
    if (InRange(id, limit)) {
        size_t size = std::max({static_cast<size_t>(id) + 1, 2 * m_dense.size(), size_t(1024)});
        m_dense.resize(std::min(size, limit), kNoSlot);
        return;
    }
    m_sparse.Reserve(m_sparse.Size() + 1);
}

void CIdIndex::Insert(int32_t id, uint32_t slot)
{
    if (InRange(id, m_dense.size()))
        m_dense[static_cast<size_t>(id)] = slot;
    else
        m_sparse.Insert(SparseKey(id), slot);
}

void CIdIndex::Clear()
{
    m_dense.clear();
    m_dense.shrink_to_fit();
    m_sparse.Clear();
}
