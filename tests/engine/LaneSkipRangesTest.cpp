#include "engine/LaneSkipRanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace cpn {
namespace {

using Quiet = LaneSkipRanges::Quiet;

constexpr LaneSkipRanges::Pass kPass{60, 5, 8.0};
constexpr double kLongTicks = 6000.0; // samples a tick
constexpr int kLane = 2;
constexpr Quiet kFound{{1000, 5000}, {2000, 3000}};
constexpr Quiet kNothing{};

void expectSpans(const Quiet& expected, const Quiet& quiet)
{
    EXPECT_EQ(expected.hits.from, quiet.hits.from);
    EXPECT_EQ(expected.hits.to, quiet.hits.to);
    EXPECT_EQ(expected.playhead.from, quiet.playhead.from);
    EXPECT_EQ(expected.playhead.to, quiet.playhead.to);
}

// A block in which the lane's walks of kPass found kFound.
struct FoundBlock {
    FoundBlock()
    {
        ranges.beginBlock();
        ranges.forPass(kLane, kPass, kLongTicks) = kFound;
    }

    void nextBlock(double driftSamples)
    {
        ranges.beginBlock();
        ranges.runOn(driftSamples);
    }

    Quiet ask(const LaneSkipRanges::Pass& pass = kPass, int lane = kLane, double samplesPerTick = kLongTicks)
    {
        return ranges.forPass(lane, pass, samplesPerTick);
    }

    LaneSkipRanges ranges;
};

// Offsets move by the drift and by their rounding from block to block: a span held on narrows at every block.
TEST(LaneSkipRanges, HoldInTheirBlockAndNarrowFromBlockToBlock)
{
    FoundBlock block;
    expectSpans(kFound, block.ask());
    block.nextBlock(0.5);
    expectSpans({{1003, 4997}, {2003, 2997}}, block.ask());
    expectSpans({{1003, 4997}, {2003, 2997}}, block.ask());
    block.nextBlock(1.0);
    expectSpans({{1006, 4994}, {2006, 2994}}, block.ask());
    block.nextBlock(0.0);
    expectSpans({{1008, 4992}, {2008, 2992}}, block.ask());
}

TEST(LaneSkipRanges, AreForgottenWhenTicksMayHaveMoved)
{
    const std::vector<std::function<void(FoundBlock&)>> moves = {
        [](FoundBlock& block) { block.ranges.forgetAll(); },
        [](FoundBlock& block) {
            block.nextBlock(0.0);
            block.ranges.forgetAll();
        },
        [](FoundBlock& block) { block.nextBlock(1.01); },
        [](FoundBlock& block) { block.nextBlock(std::nan("")); },
        // A block that did not ask knows nothing of how far the offsets moved in it.
        [](FoundBlock& block) {
            block.nextBlock(0.0);
            block.nextBlock(0.0);
        },
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        FoundBlock block;
        moves[i](block);
        const Quiet quiet = block.ask();
        expectSpans(kNothing, quiet);
        EXPECT_FALSE(quiet.hits.covers({1, 2}) || quiet.playhead.covers({1, 2})) << "move " << i;
    }
}

// Four passes in turn keep their spans apart; the fifth takes the first one's place.
TEST(LaneSkipRanges, BelongToTheirLaneAndPass)
{
    FoundBlock block;
    for (int64_t later = 1; later < 4; ++later)
        expectSpans(kNothing, block.ask({60, kPass.index + later, 9.0}));
    expectSpans(kNothing, block.ask(kPass, kLane + 1));
    expectSpans(kFound, block.ask());

    const std::vector<LaneSkipRanges::Pass> others = {{61, 5, 8.0}, {60, 5, 8.5}, {60, 9, 8.0}};
    for (const LaneSkipRanges::Pass& other : others) {
        FoundBlock replaced;
        expectSpans(kNothing, replaced.ask(other));
        expectSpans(kNothing, replaced.ask());
    }
}

// Ticks a few samples long are left to the walk.
TEST(LaneSkipRanges, HoldNothingForShortTicks)
{
    FoundBlock block;
    expectSpans(kFound, block.ask(kPass, kLane, 4.0));
    expectSpans(kNothing, block.ask(kPass, kLane, 3.99));
    expectSpans(kNothing, block.ask());
}

} // namespace
} // namespace cpn
