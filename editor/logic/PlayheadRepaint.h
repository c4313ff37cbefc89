#pragma once

#include "editor/logic/GridLayout.h"
#include "editor/logic/Rect.h"
#include "model/Project.h"

#include <array>
#include <vector>

namespace cpn {

using LaneSteps = std::array<int, kNumLanes>;
using LaneFlags = std::array<bool, kNumLanes>;

// The rectangles that cover the playhead cells and lit marks that differ between two frames: first the lit
// marks' column, when any lit flag changed, then the cells, when any step changed.
std::vector<Rect> playheadRepaint(const GridLayout& layout, const Pattern& pattern, const LaneSteps& oldSteps,
                                  const LaneSteps& newSteps, const LaneFlags& oldLit, const LaneFlags& newLit,
                                  float markWidth, float markGap);

} // namespace cpn
