#pragma once

#include <cmath>

namespace cpn {

// floor(v) as an int, held inside +-1e9 so that a point far outside the window cannot overflow.
inline int floorIndex(double v)
{
    const double f = std::floor(v);
    if (!(f > -1e9))
        return -1000000000;
    if (f > 1e9)
        return 1000000000;
    return int(f);
}

} // namespace cpn
