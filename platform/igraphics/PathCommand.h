#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

namespace iplug::igraphics {

// One piece of the path being built, in unscaled units. Arc angles are in degrees, 0 at twelve o'clock,
// growing clockwise.
struct PathCommand {
    enum class Kind { MoveTo, LineTo, CubicTo, Arc, Close };

    Kind kind = Kind::MoveTo;
    // MoveTo, LineTo: x, y. CubicTo: c1x, c1y, c2x, c2y, x, y. Arc: cx, cy, r, start, end.
    float v[6] = {};
    EWinding winding = EWinding::CW;
};

} // namespace iplug::igraphics
