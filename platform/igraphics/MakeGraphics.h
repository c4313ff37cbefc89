#pragma once

#include "platform/igraphics/IGraphics.h"

#include <memory>

namespace iplug::igraphics {

// Creates the graphics context of a window for the delegate, at the given unscaled size and draw scale.
std::unique_ptr<IGraphics> MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps = 0,
                                        float scale = 1.0f);

} // namespace iplug::igraphics
