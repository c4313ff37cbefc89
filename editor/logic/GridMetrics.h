#pragma once

#include "editor/logic/KnobGeometry.h"

namespace cpn {

// How far below its centre a knob fitted into a box paints.
using KnobBottom = float (*)(float width, float height);

// The editor's fixed sizes in unscaled window units; the defaults are the values the plug-in uses.
struct GridMetrics {
    float margin = 6.0f;
    float panelGap = 8.0f;
    float velocityRowHeight = 40.0f;
    float sliderRowHeight = 42.0f;
    float sliderRowGap = 6.0f;
    float shiftWidth = 18.0f;
    KnobBottom knobBottom = &knob::bottom; // may be null: the shift control then ends with the panel
    float stripWidth = 250.0f;
    float rowHeight = 25.0f;
    float expandedRowHeight = 50.0f;
    float stripInset = 8.0f;
    float pillWidth = 50.0f;
    float pillGap = 6.0f;
    float auxInset = 1.0f;
    float rowPad = 3.0f;
    float iconInset = 4.0f;
    float keyboardHeight = 64.0f;
    float arrowWidth = 29.0f;
    float patternNameWidth = 190.0f;
    float barButtonWidth = 29.0f;
    float barHeight = 25.0f;
    float auxWidth = 46.0f;
    float swingWidth = 110.0f;
    float nextFieldWidth = 84.0f;
    float maxLengthFieldWidth = 124.0f;
    float gap = 4.0f;
    float cellFill = 0.896f;
    float handleWidth = 14.0f;
    float lengthLabelWidth = 26.0f;
    float footerHeight = 24.0f;
    float logoWidth = 151.2f;
    float logoHeight = 12.0f;
    float makerLogoWidth = 94.8f;
    float makerLogoHeight = 13.2f;
    float byWidth = 16.8f;
    float footerGap = 6.0f;
    float footerButtonGap = 8.0f;
    float manualWidth = 24.0f;
};

// Height of everything in the window except the lane rows.
float fixedHeight(const GridMetrics& m);

// Window height that shows this many lanes (clamped to 1..16) at a row scale of 1.
int windowHeight(const GridMetrics& m, int visibleLanes);

} // namespace cpn
