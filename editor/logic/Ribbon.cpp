/*
 * Turns a hit's box into its drawn shape: a body inset at both sides, one bar per repeat standing
 * on the box's lower edge, and an opacity that rises with probability.
 */
#include "editor/logic/Ribbon.h"

#include "model/LaneTiming.h"

#include <algorithm>

namespace cpn {

RibbonGeometry ribbonOf(const Rect& box, int span, const Step& step, const RibbonMetrics& m)
{
    RibbonGeometry r;
    // The inset follows the width of one step, not of the hit: a box 40 wide over 2 steps with
    // cellFill 0.896 loses 0.104 * 20 / 2 = 1.04 a side.
    const float inset = (1.0f - m.cellFill) * (box.width / float(std::max(1, span))) / 2.0f;
    r.body = {box.x + inset, box.y, box.width - 2.0f * inset, box.height};
    r.count = std::clamp<int>(step.repeats, 1, RibbonGeometry::kMaxBars);
    const float barWidth = r.body.width / float(r.count);
    for (int k = 0; k < r.count; ++k) {
        // The same levels the engine plays, so the picture matches what is heard.
        const float level = float(repeatVelocity(step, k));
        const float h = level * box.height / 127.0f;
        const float x = r.body.x + float(k) * barWidth;
        r.bars[k] = {x, box.y + box.height - h, barWidth, h};
        r.separators[k] = x;
    }
    // Probability 50 with minOpacity 0.3 gives 0.5 * 0.7 + 0.3 = 0.65.
    r.opacity = float(std::min<int>(step.probability, 100)) * (1.0f - m.minOpacity) / 100.0f + m.minOpacity;
    return r;
}

} // namespace cpn
