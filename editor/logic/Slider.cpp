/*
 * Maps a knob's value, counted from 1, to its pointer's place: a ratchet of 8 gives 7 / 7 = 1.
 */
#include "editor/logic/Slider.h"

#include <algorithm>

namespace cpn {

float knobFraction(Slider s, int value)
{
    const float travel = s == Slider::Probability ? 99.0f : s == Slider::Ratchet ? 7.0f : 15.0f;
    return std::clamp(float(value - 1) / travel, 0.0f, 1.0f);
}

} // namespace cpn
