#pragma once

#include "model/Project.h"

namespace cpn {

// Index checks shared by the document's edits; negative values are out of range.
constexpr bool isLaneIndex(int lane)
{
    return lane >= 0 && lane < kNumLanes;
}

constexpr bool isStepIndex(int step)
{
    return step >= 0 && step < kMaxSteps;
}

inline bool isPatternIndex(const Project& project, int pattern)
{
    return pattern >= 0 && size_t(pattern) < project.patterns.size();
}

} // namespace cpn
