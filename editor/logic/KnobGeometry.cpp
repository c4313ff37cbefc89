#include "editor/logic/KnobGeometry.h"

#include <algorithm>
#include <cmath>

namespace cpn::knob {

float fittedSize(float width, float height)
{
    return std::min(width * 0.896f / 0.96f, height - 2.0f);
}

float bottom(float width, float height)
{
    const float d = fittedSize(width, height);
    // The track's ends at +-135 degrees with half the stroke, or the disc with half its outline.
    const float trackEnd = (0.43f * d - 0.5f) * std::sqrt(0.5f) + (0.1f * d - 1.0f) * 0.5f;
    const float disc = 0.33f * d + 0.625f;
    return std::max(trackEnd, disc);
}

} // namespace cpn::knob
