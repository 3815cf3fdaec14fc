#pragma once
// The log's records, in blocks that never move: growing allocates the next block and copies nothing, so
// a log of a million records grows by a scan or a merge without moving its 150 MB, and the new records
// cost only the memory they fill. Block k holds kFirstBlock << k records, so a small log stays small and
// a slot's block follows from its leading bit. A slot's record stays where it is until Clear.

#include "netlog/CNetworkRecord.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

class CRecordStore {
public:
    CRecordStore() = default;
    ~CRecordStore();
    CRecordStore(CRecordStore&& other) noexcept;
    CRecordStore& operator=(CRecordStore&& other) noexcept;
    CRecordStore(const CRecordStore&) = delete;
    CRecordStore& operator=(const CRecordStore&) = delete;

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    CNetworkRecord& operator[](size_t slot) { return m_blocks[BlockOf(slot)][OffsetOf(slot)]; }
    const CNetworkRecord& operator[](size_t slot) const { return m_blocks[BlockOf(slot)][OffsetOf(slot)]; }
    CNetworkRecord& Back() { return (*this)[m_size - 1]; }

    // Makes room for count records in all; may throw std::bad_alloc, leaving the store as it was.
    void Reserve(size_t count);
    // Appends a record; Reserve first for one more: Append itself never allocates.
    void Append(const CNetworkRecord& record);

    // Deletes every record and frees their memory.
    void Clear();

    // Calls visit(const CNetworkRecord&) for every record in slot order, block by block.
    template <typename Visit> void ForEach(Visit&& visit) const
    {
        size_t left = m_size;
        for (size_t block = 0; left > 0; ++block) {
            const size_t count = std::min(left, BlockRecords(block));
            for (size_t i = 0; i < count; ++i)
                visit(m_blocks[block][i]);
            left -= count;
        }
    }

private:
    static constexpr unsigned kFirstBlockBits = 6;
    static constexpr size_t kFirstBlock = size_t(1) << kFirstBlockBits;
    // Enough blocks for every slot a uint32_t can name.
    static constexpr size_t kBlocks = 32 - kFirstBlockBits + 1;

    static size_t BlockRecords(size_t block) { return kFirstBlock << block; }
    static size_t BlockOf(size_t slot) { return std::bit_width(slot + kFirstBlock) - 1 - kFirstBlockBits; }
    static size_t OffsetOf(size_t slot) { return slot + kFirstBlock - BlockRecords(BlockOf(slot)); }
    // The records that the first blocks blocks hold together.
    static size_t CapacityOf(size_t blocks) { return kFirstBlock * ((size_t(1) << blocks) - 1); }

    std::array<CNetworkRecord*, kBlocks> m_blocks{};
    size_t m_blockCount = 0;
    size_t m_size = 0;
};
