/*
 * Replaces the program's global new and delete so that tests can count allocations and measure the
 * heap. The allocating forms all end in countedAllocation, which takes a block from aligned_alloc
 * and adds its size to the live total and, where needed, to the peak; the deleting forms all end
 * in freed, which subtracts that size before giving the block back. The totals are atomics because
 * any thread may allocate, and they run whether or not countingAllocations is set.
 */
#include "tests/support/CountingAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace cpn::test {

// Constant-initialised, so they are ready even for allocations made by other files' static
// constructors.
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocationCount{0};

namespace {

std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

} // namespace

size_t liveBytes()
{
    return live.load();
}

size_t peakBytes()
{
    return peak.load();
}

void restartPeak()
{
    // Starts from the bytes still held, not from zero, since those blocks remain part of any later
    // peak.
    peak = live.load();
}

} // namespace cpn::test

namespace {

// Sizes as the C library keeps them, so that a block is counted alike when it is made and when it is freed.
void held(void* memory)
{
    // The result of += is the total right after this block was added, even while other threads
    // allocate.
    const size_t now = cpn::test::live += malloc_usable_size(memory);
    size_t before = cpn::test::peak.load();
    // A failed exchange reloads before: with now 120 and peak 100, another thread's 130 makes the
    // exchange fail and ends the loop.
    while (now > before && !cpn::test::peak.compare_exchange_weak(before, now)) {
    }
}

void released(void* memory)
{
    // Deleting null is legal and changes nothing; otherwise the size must be read while the block
    // is still allocated.
    if (memory)
        cpn::test::live -= malloc_usable_size(memory);
}

void* countedAllocation(std::size_t size, std::size_t alignment) noexcept
{
    // Counted before the attempt, so a failed allocation counts too.
    if (cpn::test::countingAllocations.load())
        ++cpn::test::allocationCount;
    // The forms without an alignment pass 0, which becomes the default alignment here.
    alignment = std::max(alignment, alignof(std::max_align_t));
    // The size is rounded up to a multiple of the alignment: at 16, 20 bytes become 32, and 0
    // bytes become 16, so an empty request still gets a block of its own.
    void* memory
        = std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment);
    if (memory)
        held(memory);
    return memory;
}

void freed(void* memory) noexcept
{
    released(memory);
    std::free(memory);
}

void* countedOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* memory = countedAllocation(size, alignment))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// Every form is replaced, so that no allocation escapes the count and every block goes back to free().
void* operator new(std::size_t n) { return countedOrThrow(n, 0); }
void* operator new[](std::size_t n) { return countedOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return countedOrThrow(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedOrThrow(n, std::size_t(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return countedAllocation(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return countedAllocation(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAllocation(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAllocation(n, std::size_t(a));
}
// Size and alignment can be ignored below, because free() takes any block from aligned_alloc.
void operator delete(void* p) noexcept { freed(p); }
void operator delete[](void* p) noexcept { freed(p); }
void operator delete(void* p, std::size_t) noexcept { freed(p); }
void operator delete[](void* p, std::size_t) noexcept { freed(p); }
void operator delete(void* p, std::align_val_t) noexcept { freed(p); }
void operator delete[](void* p, std::align_val_t) noexcept { freed(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { freed(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { freed(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { freed(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { freed(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { freed(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { freed(p); }
