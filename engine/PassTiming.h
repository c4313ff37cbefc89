#pragma once

#include <cstdint>

namespace cpn {

// A tick whose start lies this close to its pass's end belongs to the next pass.
inline constexpr double kPassEndTolerance = 1e-9;

// Position of a tick in steps from its pass start: swing delays every odd tick by a fraction of the step.
inline double swungTicks(int64_t tick, double swing)
{
    return double(tick) + ((tick & 1) ? swing : 0.0);
}

} // namespace cpn
