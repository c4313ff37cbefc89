#pragma once

namespace cpn::knob {

// Full size of a knob fitted into a box of this width and height.
float fittedSize(float width, float height);

// How far below its centre a knob fitted into such a box paints.
float bottom(float width, float height);

} // namespace cpn::knob
