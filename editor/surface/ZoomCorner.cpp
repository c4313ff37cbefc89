#include "editor/surface/ZoomCorner.h"

#include "platform/igraphics/IGraphics.h"

using namespace iplug::igraphics;

ZoomCorner::ZoomCorner(const IRECT& windowBounds)
    : ICornerResizerControl(windowBounds, kHandleSize, IColor(90, 200, 200, 200), IColor(200, 255, 255, 255),
                            IColor(255, 255, 255, 255))
{
}

ZoomCorner::~ZoomCorner() = default;

// The editor's control takes the zoom of 1.0 from the resize.
void ZoomCorner::OnMouseDblClick(float, float, const IMouseMod&)
{
    if (IGraphics* g = GetUI())
        g->Resize(g->Width(), g->Height(), 1.0f, true);
}
