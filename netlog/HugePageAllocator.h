#pragma once
// An allocator for the log's largest arrays (the records, the MAC index, the position counts): blocks
// of 2 MiB and more are mapped at 2 MiB boundaries and offered to the kernel for transparent huge pages,
// so that a million records cost a few hundred page faults and TLB entries instead of tens of thousands.

#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <vector>

template <typename T> class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T) - kHugePage)
            throw std::bad_alloc();
        const size_t bytes = count * sizeof(T);
        if (bytes < kHugePage)
            return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(MapAligned(Rounded(bytes)));
    }

    void deallocate(T* p, size_t count) noexcept
    {
        const size_t bytes = count * sizeof(T);
        if (bytes < kHugePage)
            ::operator delete(p);
        else
            ::munmap(p, Rounded(bytes));
    }

    template <typename U> bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }

private:
    static constexpr size_t kHugePage = size_t(2) << 20;

    static size_t Rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

    // Maps bytes (a whole number of huge pages) at a huge-page boundary, straight from the system rather
    // than through malloc, whose heap can keep a freed block of a few megabytes for later and so hold a
    // cleared log's memory against the process.
    static void* MapAligned(size_t bytes)
    {
        void* mapped = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        const uintptr_t end = start + bytes + kHugePage;
        if (end > aligned + bytes)
            ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
        ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
};

// A vector for the large arrays, and for the large temporary ones of a load or a merge, which so go back
// to the system as soon as they are freed.
template <typename T> using HugePageVector = std::vector<T, HugePageAllocator<T>>;
