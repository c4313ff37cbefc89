#pragma once

#include <cstdint>

namespace cpn {

// A tick whose start lies this close to its pass's end belongs to the next pass.
inline constexpr double kPassEndTolerance = 1e-9;

// Tick counts from positions in ticks; values no walk can reach are held at a bound, so the conversion is always
// defined.
inline int64_t toTick(double ticks)
{
    constexpr double kLimit = 4.0e18;
    return ticks > kLimit ? int64_t(kLimit) : ticks > -kLimit ? int64_t(ticks) : -int64_t(kLimit);
}

// Position of a tick in steps from its pass start: swing delays every odd tick by a fraction of the step.
inline double swungTicks(int64_t tick, double swing)
{
    return double(tick) + ((tick & 1) ? swing : 0.0);
}

} // namespace cpn
