#pragma once
// Explicit big-endian writes, for the formats of other programs that keep their numbers in network byte
// order. Each field is one scalar put into a byte buffer, never a struct copied.

#include <bit>
#include <cstdint>

template <typename Bits> inline void StoreBE(uint8_t* p, Bits bits)
{
    for (size_t i = 0; i < sizeof(Bits); ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * (sizeof(Bits) - 1 - i)));
}

inline void PutU16BE(uint8_t* p, uint16_t v)
{
    StoreBE(p, v);
}

inline void PutI64BE(uint8_t* p, int64_t v)
{
    StoreBE(p, static_cast<uint64_t>(v));
}

inline void PutF32BE(uint8_t* p, float v)
{
    StoreBE(p, std::bit_cast<uint32_t>(v));
}
