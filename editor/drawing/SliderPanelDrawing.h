#pragma once

#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/SurfaceView.h"
#include "editor/logic/Editor.h"

#include <vector>

namespace cpn::draw {

inline constexpr const char* kSliderRowLabels[4] = {"Velocity", "Probability", "Ratchet", "Stretch"};

inline IText sliderLabelStyle()
{
    return style(17.0f, theme::kDim, EAlign::Far);
}

// The slider cell the panel shows as hovered: the one being dragged, else the one under the pointer.
struct SliderSubject {
    Slider slider = Slider::Velocity;
    int step = 0;
    int zone = -1; // the velocity third under the pointer for a ratchet, else -1
};

inline bool sliderSubject(const Editor& editor, const SurfaceView& view, SliderSubject& out)
{
    if (editor.optionsOpen || !(editor.sliderDragActive || view.mouseOver))
        return false;
    return editor.hoverSlider(view.mouseX, view.mouseY, view.width, view.height, out.slider, out.step, out.zone);
}

// Which velocity a bar's number shows: -1 the velocity (no ratchet), 0 the ramp start, 2 the ramp end,
// 1 the average of both; zone is the third under the pointer or -1.
inline int velocityMode(const Step& s, int zone)
{
    return s.repeats < 2 ? -1 : zone >= 0 ? zone : 1;
}

// The number a knob row shows for a step: probability, repeats or stretch.
inline int knobNumber(const Step& s, Slider slider)
{
    return slider == Slider::Probability ? s.probability : slider == Slider::Ratchet ? s.repeats : s.stretch;
}

// Which of a ratchet preview's n bars, pitch units apart, print their velocity below the box.
std::vector<bool> previewMarks(int n, float pitch);

} // namespace cpn::draw
