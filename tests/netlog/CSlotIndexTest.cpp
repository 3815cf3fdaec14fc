/*
 * Checks the batch operations of CSlotIndex against its single-key Find, with consecutive keys so
 * that the expected slot follows from a key's place in the vector. FillEmpty gives keys[i] slot i,
 * and the later steps build on that same index.
 */
#include "netlog/CSlotIndex.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint64_t> Keys(size_t count, uint64_t first)
{
    std::vector<uint64_t> keys(count);
    std::iota(keys.begin(), keys.end(), first);
    return keys;
}

// The batch operations, at sizes that visit the keys in order and by region of a large table.
TEST(CSlotIndexTest, BatchOperationsAnswerAsOneKeyAtATime)
{
    for (size_t count : {size_t(10), size_t(50000)}) {
        CSlotIndex index;
        const std::vector<uint64_t> keys = Keys(count, 1000);
        ASSERT_TRUE(index.FillEmpty(keys)) << count;
        EXPECT_EQ(index.Size(), count);

        // Half of these keys are present. With count 10 they run from 1005 to 1014: the first five
        // have slots 5 to 9, and the rest must give kNoSlot.
        std::vector<uint64_t> asked = Keys(count, 1000 + count / 2);
        std::vector<uint32_t> slots(asked.size());
        index.FindAll(asked, slots);
        size_t wrong = 0;
        for (size_t i = 0; i < asked.size(); ++i)
            wrong += slots[i] == index.Find(asked[i]) && (slots[i] == CSlotIndex::kNoSlot) == (i >= count - count / 2)
                         ? 0
                         : 1;
        EXPECT_EQ(wrong, 0u) << count;

        const std::vector<uint64_t> absent = Keys(count, 1000 + count);
        index.Reserve(2 * count);
        // Slots are numbered on from 7, so absent[i] gets 7 + i.
        index.InsertAbsent(absent, 7);
        for (size_t i = 0; i < absent.size(); ++i)
            wrong += index.Find(absent[i]) == 7 + i ? 0 : 1;
        EXPECT_EQ(wrong, 0u) << count;
        EXPECT_EQ(index.Find(keys[3]), 3u) << count;

        std::vector<uint64_t> repeated = keys;
        // One duplicate makes the whole fill fail and leaves the index empty, without the keys
        // that came before it.
        repeated.back() = repeated.front();
        CSlotIndex empty;
        EXPECT_FALSE(empty.FillEmpty(repeated)) << count;
        EXPECT_EQ(empty.Size(), 0u) << count;
        EXPECT_EQ(empty.Find(keys[1]), CSlotIndex::kNoSlot) << count;
    }
}

} // namespace
