#pragma once

#include <atomic>
#include <cstddef>

// A test program that links CountingAllocator.cpp replaces every form of the global allocation
// functions; while countingAllocations is set, each allocation adds one to allocationCount.
namespace cpn::test {

extern std::atomic<bool> countingAllocations;
extern std::atomic<long> allocationCount;

// Bytes held by live allocations, always kept, and the most held at once since the last restartPeak.
size_t liveBytes();
size_t peakBytes();
void restartPeak();

} // namespace cpn::test
