/*
 * Replaces the global allocation operators with versions that record each request before passing
 * it to the C heap. The throwing, nothrow and aligned forms share the same two counters, and every
 * delete ends in free, so any pairing of them is sound.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Both are initialised at compile time, so they are ready for allocations made before main.
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_count{0};

void Note(size_t size)
{
    ++g_count;
    size_t seen = g_largest.load();
    // A failed exchange reloads seen, so the loop ends when this size is stored or another thread
    // has stored one at least as large.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}

void* Allocate(size_t size)
{
    Note(size);
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t alignment)
{
    Note(size);
    const size_t align = static_cast<size_t>(alignment);
    // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become 32.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
} // namespace

void ResetLargestAllocation()
{
    // AllocationCount is not reset, so a test compares its values before and after.
    g_largest = 0;
}

size_t LargestAllocation()
{
    return g_largest;
}

size_t AllocationCount()
{
    return g_count;
}

void* operator new(size_t size)
{
    return Allocate(size);
}

void* operator new[](size_t size)
{
    return Allocate(size);
}

// The nothrow forms too: the library allocates with them (std::stable_sort's buffer) and frees with
// the plain delete, so all of them must come from the same heap.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    Note(size);
    return std::malloc(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    Note(size);
    return std::malloc(size ? size : 1);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
