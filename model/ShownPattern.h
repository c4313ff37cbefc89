#pragma once

#include "model/EditIndices.h"
#include "model/Project.h"

namespace cpn {

// The shown pattern, or null when the project's shown pattern names none.
inline const Pattern* shownPatternOf(const Project& project)
{
    return isPatternIndex(project, project.shownPattern) ? &project.patterns[size_t(project.shownPattern)] : nullptr;
}

// A pattern lane of the shown pattern, or null when the pattern or the lane does not exist.
inline const PatternLane* shownLane(const Project& project, int lane)
{
    const Pattern* pattern = shownPatternOf(project);
    return pattern && isLaneIndex(lane) ? &pattern->lanes[size_t(lane)] : nullptr;
}

} // namespace cpn
