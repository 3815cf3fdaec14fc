#include "netlog/CIdIndex.h"

#include <algorithm>

void CIdIndex::Grow(int32_t id, size_t records)
{
    // The array covers ids up to twice the log's size: enough for every id the log hands out itself.
    const size_t limit = 2 * records + 1024;
    if (InRange(id, limit)) {
        size_t size = std::max({static_cast<size_t>(id) + 1, 2 * m_dense.size(), size_t(1024)});
        m_dense.resize(std::min(size, limit), kNoSlot);
        return;
    }
    m_sparse.Reserve(m_sparse.Size() + 1);
}

void CIdIndex::ReserveRun(int32_t first, size_t count, size_t records)
{
    if (count == 0)
        return;
    const auto last = static_cast<int32_t>(first + static_cast<int64_t>(count) - 1);
    Reserve(last, records);
    // Ids that the array does not reach go to the hash index; some of the run may be in the array.
    if (!InRange(last, m_dense.size()))
        m_sparse.Reserve(m_sparse.Size() + count);
}

void CIdIndex::Clear()
{
    m_dense.clear();
    m_dense.shrink_to_fit();
    m_sparse.Clear();
}
