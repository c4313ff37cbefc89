/*
 * Checks a fixed-size ring for order, exact capacity and indices that run past 2^32, first in
 * hand-worked steps and then against a std::deque given the same pushes and pops, all on one
 * thread.
 */
#include "engine/SpscRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>

namespace cpn {
namespace {

struct RingCase {
    const char* what;
    uint32_t startIndex;
};

TEST(SpscRing, FullAtExactlyItsSizeDropsTheNewestAndWrapsItsIndices)
{
    // Starting at 0xFFFFFFFA, six pushes use up the indices to 0xFFFFFFFF and the last two
    // continue at 0 and 1.
    const RingCase cases[] = {{"from zero", 0u}, {"across 2^32", 0xFFFFFFFFu - 5u}};
    for (const RingCase& c : cases) {
        SpscRing<int, 8> ring(c.startIndex);
        int out = 0;
        EXPECT_FALSE(ring.pop(out)) << c.what;
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(ring.push(i)) << c.what;
        EXPECT_FALSE(ring.push(99)) << c.what << ": the ninth entry is dropped";
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(ring.pop(out)) << c.what;
            EXPECT_EQ(i, out) << c.what << ": the oldest entries stay, in order";
        }
        EXPECT_FALSE(ring.pop(out)) << c.what;
        EXPECT_TRUE(ring.push(7)) << c.what;
        ASSERT_TRUE(ring.pop(out));
        EXPECT_EQ(7, out);
    }
}

TEST(SpscRing, MatchesAQueueModelAcrossTheIndexWrap)
{
    SpscRing<uint32_t, 16> ring(0xFFFFFF00u);
    std::deque<uint32_t> model;
    std::mt19937 random(7);
    uint32_t next = 0;
    for (int i = 0; i < 20000; ++i) {
        // Two draws in three push on average, so the ring keeps running full and refused pushes
        // are tested too.
        if (random() % 3 != 0) {
            const bool pushed = ring.push(next);
            EXPECT_EQ(model.size() < 16, pushed);
            if (pushed)
                model.push_back(next);
            // Counts on after a refused push as well, so a dropped value leaves a gap that the
            // model shares.
            ++next;
        } else {
            uint32_t out = 0;
            const bool popped = ring.pop(out);
            ASSERT_EQ(!model.empty(), popped);
            if (popped) {
                EXPECT_EQ(model.front(), out);
                model.pop_front();
            }
        }
    }
}

} // namespace
} // namespace cpn
