#pragma once
// The hash of the log's indexes. Their keys come from outside: MAC addresses from the air, ids and
// positions from log files. A hash with a fixed constant lets keys chosen in advance pile up in one run of
// a table and make every lookup walk it, so the hash is keyed by a random seed drawn once per process:
// no input known beforehand costs more than ordinary input.

#include <cstdint>

// The seed, drawn from the system's random source the first time it is asked for.
uint64_t ProcessHashSeed();

// The key mixed with the seed through a bijective finaliser whose every output bit depends on every
// input bit, so the top bits that choose a bucket are spread for any keys.
constexpr uint64_t KeyedHash(uint64_t key, uint64_t seed)
{
    uint64_t x = key ^ seed;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}
