#pragma once
// Explicit little-endian reads and writes of the file formats' fields, whatever the host's byte order
// and alignment: a field is assembled byte by byte, never copied from a struct.

#include <bit>
#include <cstdint>

inline void PutU16LE(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32LE(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void PutI32LE(uint8_t* p, int32_t v)
{
    PutU32LE(p, static_cast<uint32_t>(v));
}

inline void PutF64LE(uint8_t* p, double v)
{
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

inline uint16_t GetU16LE(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t GetU32LE(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int32_t GetI32LE(const uint8_t* p)
{
    return static_cast<int32_t>(GetU32LE(p));
}

inline double GetF64LE(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(p[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}
