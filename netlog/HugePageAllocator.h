#pragma once
// An allocator for the log's largest arrays (the records, the MAC index, the position counts): blocks
// of 2 MiB and more are aligned to 2 MiB and offered to the kernel for transparent huge pages, so that a
// million records cost a few hundred page faults and TLB entries instead of tens of thousands.

#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>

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
        const size_t rounded = Rounded(bytes);
        void* p = ::operator new(rounded, std::align_val_t(kHugePage));
        ::madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t count) noexcept
    {
        const size_t bytes = count * sizeof(T);
        if (bytes < kHugePage)
            ::operator delete(p);
        else
            ::operator delete(p, std::align_val_t(kHugePage));
    }

    template <typename U> bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }

private:
    static constexpr size_t kHugePage = size_t(2) << 20;

    static size_t Rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};
