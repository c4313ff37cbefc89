#include "plugin/ZoomPercent.h"

#include <cmath>

namespace cpn {

float zoomFromPercent(int percent)
{
    const float whole = std::trunc(float(percent) / 100.0f * 100.0f + 0.5f);
    if (whole < 75.0f)
        return 0.75f;
    if (whole > 200.0f)
        return 2.0f;
    return whole / 100.0f;
}

} // namespace cpn
