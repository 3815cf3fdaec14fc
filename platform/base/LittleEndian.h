#pragma once
// Explicit little-endian reads and writes of the fields of files, driver buffers and resources, whatever
// the host's byte order and alignment: each field is one scalar taken from or put into a byte buffer,
// never a struct copied. Every layer reads and writes such fields through these alone.

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// A scalar's bytes in little-endian order; on a little-endian host that is a plain unaligned copy.
template <typename T> inline T LoadLE(const uint8_t* p)
{
    T value;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, p, sizeof(T));
    } else {
        using Bits =
            std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
        Bits bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= Bits(p[i]) << (8 * i);
        value = std::bit_cast<T>(bits);
    }
    return value;
}

template <typename T> inline void StoreLE(uint8_t* p, T value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &value, sizeof(T));
    } else {
        using Bits =
            std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
        const Bits bits = std::bit_cast<Bits>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            p[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

inline void PutU16LE(uint8_t* p, uint16_t v)
{
    StoreLE(p, v);
}

inline void PutU32LE(uint8_t* p, uint32_t v)
{
    StoreLE(p, v);
}

inline void PutI32LE(uint8_t* p, int32_t v)
{
    StoreLE(p, v);
}

inline void PutU64LE(uint8_t* p, uint64_t v)
{
    StoreLE(p, v);
}

inline void PutF64LE(uint8_t* p, double v)
{
    StoreLE(p, v);
}

// Appends a scalar's bytes in little-endian order.
template <typename T> inline void AppendLE(std::vector<uint8_t>* out, T value)
{
    const size_t at = out->size();
    out->resize(at + sizeof(T));
    StoreLE(out->data() + at, value);
}

inline uint16_t GetU16LE(const uint8_t* p)
{
    return LoadLE<uint16_t>(p);
}

inline uint32_t GetU32LE(const uint8_t* p)
{
    return LoadLE<uint32_t>(p);
}

inline int32_t GetI32LE(const uint8_t* p)
{
    return LoadLE<int32_t>(p);
}

inline double GetF64LE(const uint8_t* p)
{
    return LoadLE<double>(p);
}
