#pragma once

#include "engine/PassTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cpn {

// The passes and steps one lane walks in one block, for its playhead and for its hits, over all pieces: more than
// the output can ever hold.
inline constexpr int64_t kMaxWalkedSteps = 2048;

// How far one block has walked a lane: the passes it visited and the ticks it walked there. What lies at or before
// `covered` (quarter notes) is walked again for free, every later pass and tick counts, and once kMaxWalkedSteps
// are counted the lane walks no more in the block. The pieces of an ordinary block overlap by a few ticks and never
// reach the cap; at a tempo at which every piece spans millions of ticks, the block costs no more than one such
// piece.
// Positions, not tick numbers, so that a chain started again in the block finds the ground it covers walked.
struct WalkBudget {
    int64_t spent = 0;
    double covered = -std::numeric_limits<double>::infinity();
    // The pass that `covered` lies in, the length of its ticks and its tick there: the next piece mostly walks on
    // in the same pass.
    double coveredPass = std::numeric_limits<double>::quiet_NaN();
    double coveredStep = 0.0;
    int64_t coveredTick = -1;
};

inline bool isOpen(const WalkBudget& budget)
{
    return budget.spent < kMaxWalkedSteps;
}

// The last tick walked already of a pass that starts at `start`, with ticks `step` long; -1 for none. A hundredth
// of a tick absorbs the rounding of a position taken back to its tick.
inline int64_t lastCoveredTick(const WalkBudget& budget, double start, double step)
{
    if (start == budget.coveredPass && step == budget.coveredStep)
        return budget.coveredTick;
    if (budget.covered < start)
        return -1;
    return toTick(std::floor((budget.covered - start) / step + 0.01));
}

inline void cover(WalkBudget& budget, double start, double step, int64_t tick)
{
    const double position = start + double(tick) * step;
    if (position <= budget.covered)
        return;
    budget.covered = position;
    budget.coveredPass = start;
    budget.coveredStep = step;
    budget.coveredTick = tick;
}

// A pass that starts at `start` is visited; the visit counts as its first tick.
inline void visitPass(WalkBudget& budget, double start, double step)
{
    if (start <= budget.covered)
        return;
    ++budget.spent;
    cover(budget, start, step, 0);
}

// The last tick that a walk from `begin` can afford: all ticks walked already, and as many more as the budget
// leaves.
inline int64_t lastAffordableTick(const WalkBudget& budget, double start, double step, int64_t begin)
{
    if (!isOpen(budget))
        return begin - 1;
    return std::max(begin - 1, lastCoveredTick(budget, start, step)) + (kMaxWalkedSteps - budget.spent);
}

// Ticks `begin` to `last` of the pass have been walked.
inline void spend(WalkBudget& budget, double start, double step, int64_t begin, int64_t last)
{
    if (last < begin)
        return;
    budget.spent += std::max<int64_t>(last - std::max(begin - 1, lastCoveredTick(budget, start, step)), 0);
    cover(budget, start, step, last);
}

} // namespace cpn
