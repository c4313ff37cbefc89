#pragma once

#include "platform/igraphics/ICornerResizerControl.h"

// The window's corner handle: dragging it zooms the window, a double click returns it to 100 per cent.
class ZoomCorner : public iplug::igraphics::ICornerResizerControl {
public:
    static constexpr float kHandleSize = 14.0f;

    // Over the window's bounds, in its resting, hovered and dragged colours.
    explicit ZoomCorner(const iplug::igraphics::IRECT& windowBounds);
    ~ZoomCorner() override;

    void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
};
