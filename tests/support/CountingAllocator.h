#pragma once

#include <atomic>

// A test program that links CountingAllocator.cpp replaces every form of the global allocation
// functions; while countingAllocations is set, each allocation adds one to allocationCount.
namespace cpn::test {

extern std::atomic<bool> countingAllocations;
extern std::atomic<long> allocationCount;

} // namespace cpn::test
