#pragma once

#include "editor/logic/Rect.h"
#include "model/Project.h"

#include <array>

namespace cpn {

struct RibbonMetrics {
    float cellFill = 0.896f;
    float reserved = 1.0f; // carried for callers; the ribbon does not read it
    float minOpacity = 0.3f;
};

// The drawn shape of one hit: one bar per repeat, as loud as that repeat plays.
struct RibbonGeometry {
    static constexpr int kMaxBars = 8;

    Rect body;
    int count = 1;
    std::array<Rect, kMaxBars> bars{};
    std::array<float, kMaxBars> separators{};
    float opacity = 1.0f;
};

// `box` is the capsule box of a hit lasting `span` steps.
RibbonGeometry ribbonOf(const Rect& box, int span, const Step& step, const RibbonMetrics& m);

} // namespace cpn
