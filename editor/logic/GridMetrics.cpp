/*
 * Adds up the window height from the metrics; GridLayout subtracts fixedHeight to find the room
 * left for lane rows.
 */
#include "editor/logic/GridMetrics.h"

#include "model/Project.h"

#include <algorithm>

namespace cpn {

float fixedHeight(const GridMetrics& m)
{
    // Must equal panelSpan in GridLayout, or the rows would no longer fill the window exactly.
    const float sliderPanel = m.panelGap + m.velocityRowHeight + m.sliderRowGap + 3.0f * m.sliderRowHeight;
    return 2.0f * m.margin + m.keyboardHeight + m.gap + 2.0f + m.barHeight + m.gap + sliderPanel + m.gap
        + m.footerHeight;
}

int windowHeight(const GridMetrics& m, int visibleLanes)
{
    const int lanes = std::clamp(visibleLanes, 1, kNumLanes);
    const float rows = float(lanes - 1) * m.rowHeight + m.expandedRowHeight;
    return int(fixedHeight(m) + rows + 0.5f);
}

} // namespace cpn
