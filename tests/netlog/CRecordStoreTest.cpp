#include "netlog/CRecordStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CNetworkRecord Numbered(int32_t id)
{
    CNetworkRecord record;
    record.id = id;
    return record;
}

// Records across the first block boundaries and well beyond keep their place and their content while the
// store grows, and every record is visited once in slot order.
TEST(CRecordStoreTest, RecordsNeverMoveAsTheStoreGrows)
{
    CRecordStore store;
    std::vector<const CNetworkRecord*> places;
    for (int32_t id = 0; id < 100000; ++id) {
        store.Reserve(store.Size() + 1);
        store.Append(Numbered(id));
        if (id == 0 || id == 63 || id == 64 || id == 191 || id == 192)
            places.push_back(&store[static_cast<size_t>(id)]);
    }
    const size_t slots[] = {0, 63, 64, 191, 192};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i], &store[slots[i]]) << "slot " << slots[i];
        EXPECT_EQ(store[slots[i]].id, static_cast<int32_t>(slots[i]));
    }
    int32_t expected = 0;
    size_t outOfOrder = 0;
    store.ForEach([&](const CNetworkRecord& r) { outOfOrder += r.id == expected++ ? 0 : 1; });
    EXPECT_EQ(expected, 100000);
    EXPECT_EQ(outOfOrder, 0u);

    CRecordStore moved = std::move(store);
    EXPECT_EQ(moved.Size(), 100000u);
    EXPECT_TRUE(store.Empty());
    moved.Clear();
    EXPECT_TRUE(moved.Empty());
}

} // namespace
