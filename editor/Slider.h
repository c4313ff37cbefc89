#pragma once

namespace cpn {

// The step sliders of the panel below the cursor lane; the two ramp ends share the velocity row.
enum class Slider : int { Velocity, Probability, Ratchet, Stretch, RampStart, RampEnd };

} // namespace cpn
