#pragma once

#include "model/EditIndices.h"
#include "model/Project.h"

namespace cpn {

// A pattern lane of the shown pattern, or null when the pattern or the lane does not exist.
inline const PatternLane* shownLane(const Project& project, int lane)
{
    if (!isPatternIndex(project, project.shownPattern) || !isLaneIndex(lane))
        return nullptr;
    return &project.patterns[size_t(project.shownPattern)].lanes[size_t(lane)];
}

} // namespace cpn
