/*
 * Turns stored lane and step values into playing terms: lengths in quarter notes, velocities, and
 * which step sounds at a lane position. The LaneWalk constructor calls spanOf on each step within
 * the lane's clamped length to fill the owner and span tables, and covered and hitAt answer from
 * owner, so both follow one rule about which hit holds a step.
 */
#include "model/LaneTiming.h"

#include <algorithm>
#include <cmath>

namespace cpn {

int clampedLength(int32_t length)
{
    return std::clamp<int32_t>(length, 1, kMaxSteps);
}

int effectiveLength(const PatternLane& lane)
{
    return clampedLength(lane.length);
}

double speedFactor(Speed speed)
{
    static constexpr double kFactors[] = {0.25, 0.5, 2.0 / 3.0, 1.0, 1.5, 2.0, 3.0, 4.0};
    const auto value = static_cast<uint8_t>(speed);
    return value < std::size(kFactors) ? kFactors[value] : 1.0;
}

double stepLengthPpq(Speed speed)
{
    return 0.25 / speedFactor(speed);
}

int levelVelocity(int level, int ownVelocity)
{
    if (level >= 128)
        return ownVelocity;
    return std::max(level, 0);
}

int repeatVelocity(const Step& step, int index)
{
    const int repeats = step.repeats;
    if (repeats <= 1)
        return step.velocity;
    // The velocity runs evenly from a to b over the repeats: 100 to 40 in four gives 100, 80, 60,
    // 40. The early return above keeps the divisor from being zero.
    const int a = step.rampStart >= 128 ? step.velocity : step.rampStart;
    const int b = step.rampEnd >= 128 ? step.velocity : step.rampEnd;
    const int i = std::clamp(index, 0, repeats - 1);
    const double value = a + double(b - a) * i / (repeats - 1);
    return std::clamp(int(std::round(value)), 0, 127);
}

double patternLengthPpq(const Pattern& pattern, int laneCount)
{
    if (pattern.master > 0)
        return pattern.master * 0.25;
    const int n = std::clamp(laneCount, 1, kNumLanes);
    double longest = 0.0;
    for (int i = 0; i < n; ++i) {
        const PatternLane& lane = pattern.lanes[i];
        longest = std::max(longest, lane.length * stepLengthPpq(lane.speed));
    }
    return longest;
}

int PatternLane::spanOf(int step) const
{
    const int len = effectiveLength(*this);
    if (step < 0 || step >= len || steps[step].on != 1)
        return 1;
    // A hit ends with the lane: stretch 8 on step 12 of 16 spans 4.
    return std::min<int>(std::max<int>(steps[step].stretch, 1), len - step);
}

// Follows the walk's owner rule: an on-step inside an earlier hit is itself covered and covers nothing.
bool PatternLane::covered(int step) const
{
    if (length <= 0 || step <= 0 || step >= std::min(length, kMaxSteps))
        return false;
    const int owner = LaneWalk(*this).owner[step];
    return owner >= 0 && owner < step;
}

LaneWalk::LaneWalk(const PatternLane& lane)
    : length(effectiveLength(lane)), direction(static_cast<uint8_t>(lane.direction))
{
    int firstFree = 0;
    int currentOwner = -1;
    for (int i = 0; i < length; ++i) {
        // Steps before firstFree belong to an earlier hit, even if on themselves: with stretch 4
        // on step 0, an on-step 2 keeps owner 0.
        if (i >= firstFree) {
            const bool on = lane.steps[i].on == 1;
            currentOwner = on ? i : -1;
            firstFree = i + (on ? lane.spanOf(i) : 1);
        }
        owner[i] = int8_t(currentOwner);
        span[i] = int8_t(lane.spanOf(i));
    }
}

} // namespace cpn
