#pragma once

namespace cpn {

// The step sliders of the panel below the cursor lane; the two ramp ends share the velocity row.
enum class Slider : int { Velocity, Probability, Ratchet, Stretch, RampStart, RampEnd };

// Probability, ratchet and stretch are knobs; velocity and the ramp ends are bars.
constexpr bool isKnob(Slider s)
{
    return s == Slider::Probability || s == Slider::Ratchet || s == Slider::Stretch;
}

// The slider row a kind lies in, 0 to 3.
constexpr int sliderRowOf(Slider s)
{
    return isKnob(s) ? int(s) : 0;
}

// Where a knob's pointer stands for a value, 0 to 1.
float knobFraction(Slider s, int value);

} // namespace cpn
