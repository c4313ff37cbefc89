/*
 * Gives the window a corner handle in the theme's colours and adds a double click that resets the
 * draw scale to the kit's resizer.
 */
#include "editor/surface/ZoomCorner.h"

#include "editor/drawing/Theme.h"
#include "platform/igraphics/IGraphics.h"

using namespace iplug::igraphics;

ZoomCorner::ZoomCorner(const IRECT& windowBounds)
    : ICornerResizerControl(windowBounds, kHandleSize, cpn::theme::toColour(cpn::theme::kCornerAtRest),
                            cpn::theme::toColour(cpn::theme::kCornerUnderMouse),
                            cpn::theme::toColour(cpn::theme::kCornerDragged))
{
}

ZoomCorner::~ZoomCorner() = default;

// The editor's control takes the zoom of 1.0 from the resize.
void ZoomCorner::OnMouseDblClick(float, float, const IMouseMod&)
{
    // The present width and height are passed back, so the scale is the only value that changes.
    if (IGraphics* g = GetUI())
        g->Resize(g->Width(), g->Height(), 1.0f, true);
}
