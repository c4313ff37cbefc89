#pragma once

#include "model/Project.h"

#include <string>
#include <string_view>

namespace cpn {

// Compact, deterministic JSON; patterns and pattern lanes equal to their defaults are left out.
std::string saveProjectText(const Project& project);
std::string savePattern(int index, const Pattern& pattern);
std::string savePatternLane(int index, const PatternLane& lane);

// The project text in pieces, for a writer that keeps the texts of unchanged patterns: the head (every member
// but the patterns, then the opening of the pattern list; the project's own patterns are not read), the texts of
// the patterns comma-separated in pattern order, then the tail. A pattern equal to the default has the empty
// text and is left out.
std::string projectTextHead(const Project& project);
std::string projectPatternText(int index, const Pattern& pattern);
inline constexpr std::string_view kProjectTextTail = "]}";

} // namespace cpn
