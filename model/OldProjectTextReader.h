#pragma once

#include "model/Project.h"
#include "model/json/Value.h"

#include <cstdint>
#include <vector>

namespace cpn {

// Texts of the layout without a version number: patterns numbered 12 below today's, shifts in samples at
// 44,100 Hz, lanes of at most 16 steps. Read, never written; callers pass scratch objects as with today's layout.
bool readOldProject(const json::Value& value, Project& project);

// Stores the pattern under its renumbered index, or drops it when the older number has no place today.
bool loadOldPattern(const json::Value& value, std::vector<Pattern>& patterns);
bool loadOldPatternData(const json::Value& value, int32_t& number, Pattern& pattern);
bool loadOldLane(const json::Value& value, PatternLane& lane);

} // namespace cpn
