/*
 * Edits one lane of the shown pattern, except that swapping exchanges two lanes throughout the
 * project. Rotating, doubling, halving and random filling go by effectiveLength and not by the
 * whole step array, while clearing resets the steps beyond it too.
 */
#include "model/Document.h"

#include "base/SplitMix64.h"
#include "model/EditIndices.h"
#include "model/LaneTiming.h"
#include "model/StoreChanged.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace cpn {

namespace {

void swapBits(uint32_t& mask, int a, int b)
{
    // x is 1 only when the two bits differ, and flipping both then swaps them: mask 2 with a = 1
    // and b = 3 becomes 8.
    const uint32_t x = ((mask >> a) ^ (mask >> b)) & 1u;
    mask ^= (x << a) ^ (x << b);
}

// One step of a random fill: on four times in ten, every other field at its default.
Step randomStep(SplitMix64& generator, uint8_t velocity)
{
    Step step;
    step.on = generator.next() % 10 < 4 ? 1 : 0;
    step.velocity = velocity;
    return step;
}

} // namespace

bool Document::swapLanes(int a, int b)
{
    if (a == b || !isLaneIndex(a) || !isLaneIndex(b))
        return false;
    std::swap(project.lanes[size_t(a)], project.lanes[size_t(b)]);
    // Patterns that are not shown are swapped too, as are the mute and solo bits below, so each
    // kit lane keeps its own steps and state.
    for (Pattern& pattern : project.patterns)
        std::swap(pattern.lanes[size_t(a)], pattern.lanes[size_t(b)]);
    swapBits(project.muted, a, b);
    swapBits(project.soloed, a, b);
    return true;
}

bool Document::rotateLane(int lane, int direction)
{
    PatternLane* target = shownLane(lane);
    if (!target || direction == 0)
        return false;
    const auto first = target->steps.begin();
    const auto end = first + effectiveLength(*target);
    // Finds the first neighbours that differ; if there are none, all steps are equal and rotating
    // would change nothing.
    if (std::adjacent_find(first, end, std::not_equal_to<>()) == end)
        return false;
    // Only the sign of direction counts: steps A B C become B C A when it is negative and C A B
    // when it is positive.
    if (direction < 0)
        std::rotate(first, first + 1, end);
    else
        std::rotate(first, end - 1, end);
    return true;
}

bool Document::doubleLane(int lane)
{
    PatternLane* target = shownLane(lane);
    if (!target)
        return false;
    const int n = effectiveLength(*target);
    const int m = std::min(2 * n, int(kMaxSteps));
    if (m == n)
        return false;
    // Near kMaxSteps only the first m - n steps are repeated. The copy overwrites whatever was
    // stored behind the old end.
    std::copy_n(target->steps.begin(), m - n, target->steps.begin() + n);
    target->length = m;
    return true;
}

bool Document::halveLane(int lane)
{
    PatternLane* target = shownLane(lane);
    if (!target)
        return false;
    const int n = effectiveLength(*target);
    if (n == 1)
        return false;
    // An odd length rounds down, 7 to 3. The steps cut off stay stored, so a longer length brings
    // them back.
    target->length = n / 2;
    return true;
}

bool Document::setLaneLength(int lane, int length)
{
    PatternLane* target = shownLane(lane);
    return target && storeChanged(target->length, clampedLength(length));
}

bool Document::setLaneSpeed(int lane, Speed speed)
{
    PatternLane* target = shownLane(lane);
    return target && speed <= Speed::Mul4 && storeChanged(target->speed, speed);
}

bool Document::setLaneDirection(int lane, Direction direction)
{
    PatternLane* target = shownLane(lane);
    return target && direction <= Direction::PingPong && storeChanged(target->direction, direction);
}

bool Document::clearLane(int lane)
{
    PatternLane* target = shownLane(lane);
    if (!target)
        return false;
    bool changed = false;
    // The |= calls storeChanged for each step, where a short-circuiting || would stop storing
    // after the first change.
    for (Step& step : target->steps)
        changed |= storeChanged(step, Step{});
    return changed;
}

bool Document::randomiseLane(int lane, uint8_t velocity, uint64_t seed)
{
    PatternLane* target = shownLane(lane);
    if (!target)
        return false;
    const uint8_t v = std::clamp<uint8_t>(velocity, 1, 127);
    // The generator starts from the seed alone, so the same seed, velocity and length give the
    // same fill.
    SplitMix64 generator{seed};
    bool changed = false;
    const int n = effectiveLength(*target);
    for (int i = 0; i < n; ++i)
        changed |= storeChanged(target->steps[size_t(i)], randomStep(generator, v));
    return changed;
}

} // namespace cpn
