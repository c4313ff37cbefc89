#pragma once

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// The handle in the window's bottom-right corner: dragging it rescales the window within the scale limits.
class ICornerResizerControl : public IControl {
public:
    ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& colour,
                          const IColor& mouseOverColour, const IColor& dragColour);

    void Draw(IGraphics& g) override;
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnResize() override;

    // The handle's square for a window of this unscaled size.
    static IRECT HandleRect(float width, float height, float size);

private:
    float mSize;
    IColor mColour;
    IColor mMouseOverColour;
    IColor mDragColour;
    bool mMouseOver = false;
    bool mDragging = false;
};

} // namespace iplug::igraphics
