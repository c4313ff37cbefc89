#pragma once

#include "model/Project.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace cpn {

// A stored length taken as 1 to 64 steps, the length that walks and edits work within.
int clampedLength(int32_t length);
int effectiveLength(const PatternLane& lane);

// Rate factor of a speed; unknown values play at x1.
double speedFactor(Speed speed);

// Quarter notes of one step at this speed.
double stepLengthPpq(Speed speed);

// Velocity a ramp level stands for: 128 or more is the step's own velocity.
int levelVelocity(int level, int ownVelocity);

// Velocity of repeat `index` (from 0) of a ratcheted step.
int repeatVelocity(const Step& step, int index);

// Quarter notes of one pass: the master length, else the longest of the first `laneCount` lanes.
double patternLengthPpq(const Pattern& pattern, int laneCount);

// How a lane is walked tick by tick; the engine, the renderer and the editor all follow it.
struct LaneWalk {
    explicit LaneWalk(const PatternLane& lane);

    // Lane position that a tick plays.
    int index(int64_t tick) const;
    // Step whose hit starts at this tick, or -1.
    int hitAt(int64_t tick) const;

    int32_t length = 1;
    uint8_t direction = 0;
    std::array<int8_t, kMaxSteps> owner{};
    std::array<int8_t, kMaxSteps> span{};
};

// Inline: the engine asks for every tick it walks.
inline int LaneWalk::index(int64_t tick) const
{
    const int64_t t = std::max<int64_t>(tick, 0);
    switch (static_cast<Direction>(direction)) {
    case Direction::Reverse:
        return int(length - 1 - t % length);
    case Direction::PingPong: {
        if (length == 1)
            return 0;
        const int64_t period = 2 * int64_t(length) - 2;
        const int64_t m = t % period;
        return int(m < length ? m : period - m);
    }
    default:
        return int(t % length);
    }
}

inline int LaneWalk::hitAt(int64_t tick) const
{
    if (tick < 0)
        return -1;
    const int g = owner[index(tick)];
    if (g < 0)
        return -1;
    if (span[g] >= length)
        return tick % span[g] == 0 ? g : -1;
    if (tick == 0)
        return g;
    return owner[index(tick - 1)] == g ? -1 : g;
}

} // namespace cpn
