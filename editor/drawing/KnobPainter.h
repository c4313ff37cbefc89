#pragma once

#include "platform/igraphics/IGraphics.h"

// Draws a rotary knob centred on cx, cy: a 270-degree track open at the bottom, the value's arc along it
// (value 0 to 1), a disc with the number on it and a dot at the value's angle. The drawn knob's full size
// is size / 0.96. An emphasis of 0 or more draws it active with alpha min(emphasis, 1); below 0 it is
// drawn inactive and opaque.
void drawKnobSized(iplug::igraphics::IGraphics& g, float cx, float cy, float size, float value, int number,
                   float emphasis);

// The knob fitted into bounds (full size cpn::knob::fittedSize), fully active or inactive.
void drawKnob(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds, float value, bool active,
              int number);
