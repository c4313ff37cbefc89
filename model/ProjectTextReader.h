#pragma once

#include "model/Project.h"
#include "model/json/Value.h"

#include <string_view>

namespace cpn {

// The largest timing shift either way that a stored project text may hold.
inline constexpr double kMaxStoredShiftMs = 1000;

// Reads a project text of either layout into project, which the caller passes as a default project: with a
// member "version" the current layout, without it the older one. Every reader writes while it reads, so callers
// read into a scratch object and keep it only on success.
bool readProject(const json::Value& value, Project& project);

// Parses a whole project text of either layout; project is replaced only when the text is accepted.
bool readProjectText(std::string_view text, Project& project);

// Lanes that the text does not list keep what pattern held; "id" is the caller's business.
bool loadPattern(const json::Value& value, Pattern& pattern);
bool loadPatternLane(const json::Value& value, PatternLane& lane);

} // namespace cpn
