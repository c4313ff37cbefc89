#pragma once

#include "editor/logic/GridLayout.h"

namespace cpn::test {

// The plug-in's window at zoom 1 with six lanes of 16 steps, the cursor on lane 0.
inline GridLayout referenceLayout(int expandedLane = 0, int firstKey = 60)
{
    return GridLayout(985.0f, 494.0f, 6, 16, GridMetrics{}, expandedLane, 0, 1, firstKey);
}

inline float centreX(const Rect& r)
{
    return r.x + r.width / 2.0f;
}

inline float centreY(const Rect& r)
{
    return r.y + r.height / 2.0f;
}

} // namespace cpn::test
