/*
 * Works out the size reported for a closed window from its zoom, cutting fractions off both sides.
 */
#include "plugin/WindowSize.h"

#include "plugin/ZoomPercent.h"

#include <cmath>

namespace cpn {

WindowSize closedWindowSize(float zoom, int height)
{
    const int percent = percentOfZoom(zoom);
    double scale = double(percent) / 100.0;
    int width = int(std::trunc(scale * kWindowWidth));
    if (percent < 75) {
        scale = 0.75;
        // 0.75 times 985 is 738.75, cut to 738.
        width = 738;
    } else if (percent > 200) {
        scale = 2.0;
        width = 2 * kWindowWidth;
    }
    return {width, int(std::trunc(double(height) * scale))};
}

} // namespace cpn
