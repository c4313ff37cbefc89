#pragma once

#include <atomic>

namespace cpn::test {

// Counts the live instances, to show that each snapshot is freed exactly once.
struct CountedSnapshot {
    explicit CountedSnapshot(int v) : value(v) { ++live; }
    ~CountedSnapshot() { --live; }
    CountedSnapshot(const CountedSnapshot&) = delete;
    CountedSnapshot& operator=(const CountedSnapshot&) = delete;

    int value;
    static inline std::atomic<int> live{0};
};

} // namespace cpn::test
