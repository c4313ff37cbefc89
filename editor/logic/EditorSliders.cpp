/*
 * Maps the cursor lane's step fields to sliders and knobs: their ranges, places, hit tests and
 * drags. A drag works on the shared sliderDrag fields, which must be set before dragKnob or
 * dragSlider runs; each move computes a value, limits it to sliderRange and stores it through
 * setField. Velocity sliders of ratcheted steps split into three zones, for the ramp's start,
 * middle and end, and the middle one moves both ends. Stored changes are reported at once, while
 * sliderDragChanged records that the drag changed something.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "editor/logic/FloorIndex.h"
#include "model/EditIndices.h"
#include "model/LaneTiming.h"
#include "model/ShownPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cpn {

namespace {

constexpr int kMaxStretch = 16;
constexpr int kHighestLevel = 127;
constexpr float kKnobDeadZone = 3.0f;
constexpr float kKnobTravel = 100.0f; // units of pointer travel across a knob's whole span

// Kinds beyond the table act as the ramp end.
Slider storedKind(Slider s)
{
    return Slider(std::clamp(int(s), 0, int(Slider::RampEnd)));
}

// The document's step fields are listed in the order of the slider kinds.
Document::StepField fieldOf(Slider s)
{
    return Document::StepField(int(storedKind(s)));
}

// Indexed by the number of the slider kind, so the order must match the Slider enumerators, as it
// must for Document::StepField.
constexpr uint8_t Step::*kStepFields[] = {&Step::velocity, &Step::probability, &Step::repeats,
                                          &Step::stretch,  &Step::rampStart,   &Step::rampEnd};

// std::lround rounds halves away from zero, whatever the rounding mode: 60.5 gives 61.
int roundHalfAway(double v)
{
    return int(std::lround(v));
}

int clampedStep(int step)
{
    return std::clamp(step, 0, kMaxSteps - 1);
}

} // namespace

// Returns a copy, and a default Step when the lane or pattern is not there, so callers need no
// null check.
Step Editor::cursorLaneStep(int step) const
{
    const PatternLane* lane = shownLane(document.project, cursorLane);
    return lane ? lane->steps[size_t(clampedStep(step))] : Step{};
}

int Editor::sliderValue(Slider s, int step) const
{
    return cursorLaneStep(step).*kStepFields[int(storedKind(s))];
}

void Editor::sliderRange(Slider s, int step, int& lo, int& hi) const
{
    switch (storedKind(s)) {
    case Slider::Velocity:
        lo = 1, hi = kHighestLevel;
        break;
    case Slider::Probability:
        lo = 1, hi = 100;
        break;
    case Slider::Ratchet:
        lo = 1, hi = 8;
        break;
    case Slider::Stretch:
        // A hit cannot be stretched beyond the lane's end.
        lo = 1, hi = std::clamp(lengthOf(cursorLane) - step, 1, kMaxStretch);
        break;
    default:
        lo = 0, hi = kHighestLevel;
        break;
    }
}

Rect Editor::sliderRect(const GridLayout& layout, Slider s, int step) const
{
    const int row = sliderRowOf(storedKind(s));
    const Rect rowRect = layout.sliderRow(row);
    // Steps of other pages are not refused; their rectangles fall to the left or right of the
    // grid.
    return {layout.gridX + float(step - kStepsPerPage * page) * layout.columnWidth, rowRect.y, layout.columnWidth,
            rowRect.height};
}

Rect Editor::sliderRect(Slider s, int step, float width, float height) const
{
    return sliderRect(layout(width, height), s, step);
}

// A step inside an earlier hit's stretch has no sliders of its own.
bool Editor::coveredByEarlierHit(int step) const
{
    const PatternLane* lane = shownLane(document.project, cursorLane);
    if (!lane)
        return false;
    // The min keeps the index inside the step array. A hit at step 4 with a span of 3 covers steps
    // 5 and 6, but not 7.
    for (int j = std::min(step, kMaxSteps) - 1; j >= 0; --j)
        if (lane->steps[size_t(j)].on == 1 && j + lane->spanOf(j) > step)
            return true;
    return false;
}

// Writes s and step only on success. Steps past the lane's end and steps under an earlier stretch
// cannot be hit.
bool Editor::hitSlider(const GridLayout& layout, float x, float y, Slider& s, int& step) const
{
    if (x < layout.gridX || x >= layout.gridX + layout.gridWidth)
        return false;
    int row = 0;
    while (row < 4 && !layout.sliderRow(row).contains(x, y))
        ++row;
    if (row == 4)
        return false;
    const int column = floorIndex((x - layout.gridX) / layout.columnWidth);
    if (column < 0)
        return false;
    const int found = kStepsPerPage * page + column;
    if (found >= lengthOf(cursorLane) || coveredByEarlierHit(found))
        return false;
    // The four rows stand for the first four slider kinds, in order; the ramp ends have no row and
    // are reached through the velocity zones.
    s = Slider(row);
    step = found;
    return true;
}

int Editor::zoneAt(const GridLayout& layout, float x, int step) const
{
    if (cursorLaneStep(step).repeats < 2)
        return -1;
    const float left = layout.gridX + float(step - kStepsPerPage * page) * layout.columnWidth;
    // Each zone is a third of the column: 17 units into a column 30 wide gives 1.7, so zone 1. The
    // clamp holds positions outside the column to the nearest zone.
    return std::clamp(floorIndex(3.0 * (x - left) / layout.columnWidth), 0, 2);
}

int Editor::zoneValue(int step, int zone) const
{
    const Step s = cursorLaneStep(step);
    if (zone < 0 || s.repeats < 2)
        return s.velocity;
    const int a = levelVelocity(s.rampStart, s.velocity);
    const int b = levelVelocity(s.rampEnd, s.velocity);
    if (zone == 0)
        return a;
    if (zone == 2)
        return b;
    // Ends of 40 and 81 give 60.5, shown as 61.
    return roundHalfAway((a + b) / 2.0);
}

bool Editor::hoverSlider(float x, float y, float width, float height, Slider& s, int& step, int& zone) const
{
    zone = -1;
    // During a drag the dragged step is reported wherever the pointer is, so the readout stays
    // with it.
    if (sliderDragActive) {
        s = isKnob(sliderDragKind) ? sliderDragKind : Slider::Velocity;
        step = sliderDragStep;
        zone = sliderDragZone;
        return true;
    }
    const GridLayout l = layout(width, height);
    if (!hitSlider(l, x, y, s, step))
        return false;
    if (s == Slider::Velocity)
        zone = zoneAt(l, x, step);
    return true;
}

bool Editor::setField(Slider s, int step, int value)
{
    if (!isLaneIndex(cursorLane) || !isStepIndex(step) || !shownPatternOf(document.project))
        return false;
    if (!document.setStepField(cursorLane, step, fieldOf(s), value))
        return false;
    if (storedKind(s) == Slider::Velocity)
        velocity = std::clamp(value, 1, kHighestLevel);
    callIfSet(onProjectChanged);
    return true;
}

bool Editor::stepKnob(Slider s, int step, bool down)
{
    const int at = clampedStep(step);
    int lo = 0, hi = 0;
    sliderRange(s, at, lo, hi);
    // An eighth of the range, but at least 1: probability moves by 99 / 8 = 12, while ratchet's 7
    // / 8 would be 0 and never move.
    const int increment = std::max(1, (hi - lo) / 8);
    const int value = sliderValue(s, at) + (down ? -increment : increment);
    return setField(s, at, std::clamp(value, lo, hi));
}

void Editor::storeDragValue(int value)
{
    if (setField(sliderDragKind, sliderDragStep, value))
        sliderDragChanged = true;
}

void Editor::dragKnob(float y, bool fine)
{
    // Small movements are ignored until the pointer has once left the dead zone; after that every
    // move counts.
    if (!sliderDragMoved && std::fabs(sliderDragLastY - y) < kKnobDeadZone)
        return;
    sliderDragMoved = true;
    int lo = 0, hi = 0;
    sliderRange(sliderDragKind, sliderDragStep, lo, hi);
    // Stretch uses its full span even where the lane's end lowers hi, so the knob turns at the
    // same rate on every step.
    const int span = storedKind(sliderDragKind) == Slider::Stretch ? kMaxStretch - 1 : hi - lo;
    if (fine != sliderDragFine) {
        sliderDragFine = fine;
        // sliderDragStartValue holds the latest unrounded value and sliderDragValue the anchor.
        // Re-anchoring both value and pointer here keeps the knob from jumping when the fine
        // modifier changes.
        sliderDragValue = sliderDragStartValue;
        sliderDragLastY = y;
    }
    const double travel = double(sliderDragLastY - y) / kKnobTravel * (fine ? 0.25 : 1.0);
    sliderDragStartValue = std::clamp(sliderDragValue + span * travel, double(lo), double(hi));
    storeDragValue(roundHalfAway(sliderDragStartValue));
}

void Editor::rebaseBoth()
{
    const int step = clampedStep(sliderDragStep);
    rampBaseStart = zoneValue(step, 0);
    rampBaseEnd = zoneValue(step, 2);
}

// Moves both ramp ends by the same amount, so the ramp keeps its shape while its level follows the pointer.
void Editor::shiftRamp(int value)
{
    const int b0 = rampBaseStart;
    const int b1 = rampBaseEnd;
    // Rounds up as zoneValue does, so dragging to the middle's present value shifts nothing. Ends
    // 40 and 81 have centre 61: value 70 shifts both by 9 to 49 and 90, while 127 is held to a
    // shift of 46, giving 86 and 127.
    const int centre = (b0 + b1 + 1) / 2;
    const int shift = std::clamp(value - centre, -std::min(b0, b1), kHighestLevel - std::max(b0, b1));
    // Both calls are made before the test; joined directly by ||, a changed start would skip the
    // end.
    const bool startChanged = setField(Slider::RampStart, sliderDragStep, b0 + shift);
    const bool endChanged = setField(Slider::RampEnd, sliderDragStep, b1 + shift);
    if (startChanged || endChanged)
        sliderDragChanged = true;
}

void Editor::dragSlider(float y, bool fine)
{
    int lo = 0, hi = 0;
    sliderRange(sliderDragKind, sliderDragStep, lo, hi);
    if (fine != sliderDragFine) {
        sliderDragFine = fine;
        sliderDragLastY = y;
        if (sliderDragZone < 0) {
            sliderDragValue = sliderValue(sliderDragKind, sliderDragStep);
        } else {
            sliderDragValue = zoneValue(sliderDragStep, sliderDragZone);
            // shiftRamp measures from the base ends, so they must be taken anew together with the
            // anchor.
            if (sliderDragZone == 1)
                rebaseBoth();
        }
    }
    double value = 0.0;
    if (!fine) {
        // Without fine the value follows the pointer's place: the top gives hi, the bottom lo, and
        // a quarter of the way down gives velocity 1 + 126 * 0.75 = 95.5, stored as 96.
        const double f = std::clamp(1.0 - double(y - sliderDragTop) / double(sliderDragHeight), 0.0, 1.0);
        value = lo + (hi - lo) * f;
    } else {
        // Fine movement is relative to the anchor: a whole slider height changes velocity by about
        // 10, since 126 * 0.08 = 10.08.
        const double k = storedKind(sliderDragKind) == Slider::Velocity ? 0.08 : 0.25;
        value = sliderDragValue + (hi - lo) * double(sliderDragLastY - y) / double(sliderDragHeight) * k;
    }
    const int v = roundHalfAway(std::clamp(value, double(lo), double(hi)));
    if (sliderDragZone == 1)
        shiftRamp(v);
    else
        storeDragValue(v);
}

} // namespace cpn
