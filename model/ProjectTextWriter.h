#pragma once

#include "model/Project.h"

#include <string>

namespace cpn {

// Compact, deterministic JSON; patterns and pattern lanes equal to their defaults are left out.
std::string saveProjectText(const Project& project);
std::string savePattern(int index, const Pattern& pattern);
std::string savePatternLane(int index, const PatternLane& lane);

} // namespace cpn
