/*
 * Draws a triangular handle in the bottom right corner and turns dragging it into a new zoom for
 * the context. Mouse events set the two flags that pick the colour, and OnResize() moves the
 * handle back into the corner for the current size.
 */
#include "platform/igraphics/ICornerResizerControl.h"

#include "platform/igraphics/IGraphics.h"

#include <algorithm>

namespace iplug::igraphics {

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& colour,
                                             const IColor& mouseOverColour, const IColor& dragColour)
    : IControl(HandleRect(graphicsBounds.W(), graphicsBounds.H(), size)), mSize(size), mColour(colour),
      mMouseOverColour(mouseOverColour), mDragColour(dragColour)
{
}

IRECT ICornerResizerControl::HandleRect(float width, float height, float size)
{
    // For 800 by 600 and size 20 this runs from 781, 581 to 799, 599, leaving one unit free at the
    // right and bottom.
    return {width - size + 1.0f, height - size + 1.0f, width - 1.0f, height - 1.0f};
}

void ICornerResizerControl::Draw(IGraphics& g)
{
    const IRECT& r = GetRECT();
    // Dragging wins over hovering, so the drag colour stays even if the pointer leaves the handle.
    const IColor& colour = mDragging ? mDragColour : mMouseOver ? mMouseOverColour : mColour;
    g.FillTriangle(colour, r.R, r.T, r.R, r.B, r.L, r.B);
}

void ICornerResizerControl::OnMouseDown(float, float, const IMouseMod&)
{
    mDragging = true;
    SetDirty(false);
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&)
{
    mDragging = false;
    SetDirty(false);
}

// The window's corner follows the pointer: the new scale makes the pointer's distance from the top left
// the window's scaled size along the tighter axis.
void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
    IGraphics* g = GetUI();
    if (!g || g->Width() <= 0 || g->Height() <= 0)
        return;
    // On an 800 by 600 context a pointer at 400, 450 gives the smaller of 0.5 and 0.75, which
    // halves the zoom.
    const float fit = std::min(x / float(g->Width()), y / float(g->Height()));
    g->Resize(g->Width(), g->Height(), g->GetDrawScale() * fit, true);
}

void ICornerResizerControl::OnMouseOver(float, float, const IMouseMod&)
{
    // Only entering the handle asks for a redraw; further moves over it change nothing visible.
    if (!mMouseOver)
        SetDirty(false);
    mMouseOver = true;
}

void ICornerResizerControl::OnMouseOut()
{
    mMouseOver = false;
    SetDirty(false);
}

void ICornerResizerControl::OnResize()
{
    if (IGraphics* g = GetUI())
        SetTargetAndDrawRECTs(HandleRect(float(g->Width()), float(g->Height()), mSize));
}

} // namespace iplug::igraphics
