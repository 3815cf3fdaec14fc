/*
 * Reserve obtains raw blocks, Append constructs records in them slot by slot, and Clear, which
 * destruction and move assignment also run, gives the blocks back.
 */
#include "netlog/CRecordStore.h"

#include "netlog/HugePageAllocator.h"

#include <memory>
#include <new>
#include <utility>

CRecordStore::~CRecordStore()
{
    Clear();
}

CRecordStore::CRecordStore(CRecordStore&& other) noexcept
    : m_blocks(std::exchange(other.m_blocks, {})), m_blockCount(std::exchange(other.m_blockCount, 0)),
      m_size(std::exchange(other.m_size, 0))
{
}

CRecordStore& CRecordStore::operator=(CRecordStore&& other) noexcept
{
    if (this != &other) {
        Clear();
        m_blocks = std::exchange(other.m_blocks, {});
        m_blockCount = std::exchange(other.m_blockCount, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void CRecordStore::Reserve(size_t count)
{
    // For count 65, one block holds 64, so a second of 128 brings the capacity to 192.
    while (CapacityOf(m_blockCount) < count) {
        if (m_blockCount == kBlocks)
            throw std::bad_alloc();
        m_blocks[m_blockCount] = HugePageAllocator<CNetworkRecord>().allocate(BlockRecords(m_blockCount));
        // Counted only once allocated, so a throw leaves no null block for Clear to free.
        ++m_blockCount;
    }
}

void CRecordStore::Append(const CNetworkRecord& record)
{
    std::construct_at(&m_blocks[BlockOf(m_size)][OffsetOf(m_size)], record);
    ++m_size;
}

void CRecordStore::Clear()
{
    // Records are trivially destructible, so freeing their blocks is enough.
    for (size_t block = 0; block < m_blockCount; ++block)
        HugePageAllocator<CNetworkRecord>().deallocate(m_blocks[block], BlockRecords(block));
    m_blocks = {};
    m_blockCount = 0;
    m_size = 0;
}
