/*
 * Builds an IGraphicsCairo for whoever asks for an IGraphics, so callers need not name the Cairo
 * class.
 */
#include "platform/igraphics/MakeGraphics.h"

#include "platform/igraphics/cairo/IGraphicsCairo.h"

namespace iplug::igraphics {

std::unique_ptr<IGraphics> MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
{
    return std::make_unique<IGraphicsCairo>(delegate, width, height, fps, scale);
}

} // namespace iplug::igraphics
