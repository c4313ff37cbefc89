/*
 * Maps a frame's pixels straight from the kernel with mmap, moving the start up to a 2 MiB
 * boundary for large frames, and gives the whole mapping back on destruction.
 */
#include "platform/igraphics/cairo/FrameMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace iplug::igraphics {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

FrameMemory::FrameMemory(std::size_t bytes)
{
    const bool huge = bytes >= kHugePage;
    mMapped = huge ? bytes + kHugePage : bytes; // room to start on a huge page's boundary
    mMapping = mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mMapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mMapping);
    const std::uintptr_t aligned = huge ? (start + kHugePage - 1) / kHugePage * kHugePage : start;
    mData = reinterpret_cast<unsigned char*>(aligned);
    if (huge)
        madvise(mData, (bytes + kHugePage - 1) / kHugePage * kHugePage, MADV_HUGEPAGE); // a hint: may be refused
}

FrameMemory::~FrameMemory()
{
    // Takes the mapping's own start, not mData, which may lie up to a huge page less a byte
    // further in.
    munmap(mMapping, mMapped);
}

} // namespace iplug::igraphics
