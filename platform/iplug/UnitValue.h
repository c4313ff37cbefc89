#pragma once

#include <algorithm>
#include <cmath>

namespace iplug {

// A host's value meant to lie in 0..1: clamped into it, and 0 when it is not a number.
inline double unitValue(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace iplug
