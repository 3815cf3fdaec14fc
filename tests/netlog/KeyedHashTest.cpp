#include "netlog/KeyedHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Sums of two neighbouring Fibonacci numbers: a hash by the golden-ratio constant alone sends all of them
// to a few neighbouring buckets, the flood a crafted log file or neighbourhood brings.
std::vector<uint64_t> FibonacciSums(size_t count)
{
    const uint64_t f0 = 1346269, f1 = 2178309;
    std::vector<uint64_t> keys;
    for (uint64_t a = 1; keys.size() < count; ++a)
        for (uint64_t b = 1; b <= 64 && keys.size() < count; ++b)
            keys.push_back(a * f0 + b * f1);
    return keys;
}

// The longest run of occupied buckets that linear probing would walk with these keys in a table of
// 2^bits buckets.
size_t LongestCluster(const std::vector<uint64_t>& keys, unsigned bits, uint64_t (*hash)(uint64_t))
{
    std::vector<bool> used(size_t(1) << bits);
    for (uint64_t key : keys) {
        size_t i = static_cast<size_t>(hash(key) >> (64 - bits));
        while (used[i])
            i = (i + 1) & (used.size() - 1);
        used[i] = true;
    }
    size_t longest = 0, run = 0;
    for (size_t i = 0; i < 2 * used.size(); ++i) {
        run = used[i % used.size()] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(KeyedHashTest, KeysChosenAgainstAFixedConstantSpreadOverTheTable)
{
    const std::vector<uint64_t> keys = FibonacciSums(4096);
    auto fixed = [](uint64_t key) -> uint64_t { return key * 0x9E3779B97F4A7C15ull; };
    auto keyed = [](uint64_t key) -> uint64_t { return KeyedHash(key, ProcessHashSeed()); };
    // A table half full: the fixed constant makes one cluster of nearly every key.
    EXPECT_GT(LongestCluster(keys, 13, fixed), 2000u);
    EXPECT_LT(LongestCluster(keys, 13, keyed), 100u);
}

TEST(KeyedHashTest, TheSeedChangesWhereKeysGo)
{
    EXPECT_EQ(ProcessHashSeed(), ProcessHashSeed());
    size_t same = 0;
    for (uint64_t key = 0; key < 1000; ++key)
        same += (KeyedHash(key, 1) >> 54) == (KeyedHash(key, 2) >> 54) ? 1 : 0;
    EXPECT_LT(same, 20u);
}

} // namespace
