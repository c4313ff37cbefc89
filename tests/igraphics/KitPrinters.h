/*
 * Stream output for colours and rectangles, placed in their own namespace so that GoogleTest finds
 * it and prints values when a comparison fails.
 */
#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

#include <ostream>

namespace iplug::igraphics {

inline std::ostream& operator<<(std::ostream& out, const IColor& c)
{
    return out << "IColor(" << c.A << ", " << c.R << ", " << c.G << ", " << c.B << ")";
}

inline std::ostream& operator<<(std::ostream& out, const IRECT& r)
{
    return out << "IRECT(" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << ")";
}

} // namespace iplug::igraphics
