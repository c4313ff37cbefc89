/*
 * Converts between zoom and whole per cents, rounding by adding a half and truncating.
 */
#include "plugin/ZoomPercent.h"

#include <algorithm>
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

int percentOfZoom(float zoom)
{
    const float whole = std::trunc(zoom * 100.0f + 0.5f);
    // The clamp keeps the value within int before the cast; NaN and infinity give 100.
    return std::isfinite(whole) ? int(std::clamp(whole, -1.0e6f, 1.0e6f)) : 100;
}

int percentToStore(float zoom)
{
    return std::clamp(percentOfZoom(zoom), 75, 200);
}

} // namespace cpn
