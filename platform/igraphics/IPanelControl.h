#pragma once

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

// The window's background: one colour over its rectangle, deaf to mouse and keys.
class IPanelControl : public IControl {
public:
    IPanelControl(const IRECT& bounds, const IColor& colour) : IControl(bounds), mColour(colour)
    {
        SetIgnoreMouse(true);
    }
    void Draw(IGraphics& g) override;
    const IColor& GetColour() const { return mColour; }

private:
    IColor mColour;
};

} // namespace iplug::igraphics
