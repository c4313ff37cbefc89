#pragma once

#include <atomic>
#include <cstdint>

namespace iplug {

// The tempo and meter of the last processed block: the audio thread writes them, the main thread reads
// all three of one block, never a mix of two. A sequence count around the values lets the reader try
// again while a write runs; neither side takes a lock.
class LastTransport {
public:
    struct Values {
        double tempo = 120.0;
        int numerator = 4;
        int denominator = 4;
    };

    // Audio thread.
    void store(const Values& values)
    {
        const uint32_t count = sequence.load(std::memory_order_relaxed);
        sequence.store(count + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        tempo.store(values.tempo, std::memory_order_relaxed);
        numerator.store(values.numerator, std::memory_order_relaxed);
        denominator.store(values.denominator, std::memory_order_relaxed);
        sequence.store(count + 2, std::memory_order_release);
    }

    Values load() const
    {
        for (;;) {
            const uint32_t before = sequence.load(std::memory_order_acquire);
            const Values values{tempo.load(std::memory_order_relaxed), numerator.load(std::memory_order_relaxed),
                                denominator.load(std::memory_order_relaxed)};
            std::atomic_thread_fence(std::memory_order_acquire);
            if (before % 2 == 0 && sequence.load(std::memory_order_relaxed) == before)
                return values;
        }
    }

private:
    std::atomic<uint32_t> sequence{0};
    std::atomic<double> tempo{120.0};
    std::atomic<int> numerator{4};
    std::atomic<int> denominator{4};
};

} // namespace iplug
