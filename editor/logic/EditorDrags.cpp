/*
 * Carries a mouse drag from the pointer's movement to its release. mouseDrag hands each movement
 * to the first drag found armed by the press, in a fixed order, and the handlers publish their
 * changes at once while noting in a flag that something changed. mouseUp and releaseDrags read
 * those flags, record the whole drag as one undo step and disarm it.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "editor/logic/FloorIndex.h"
#include "editor/logic/OptionFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cpn {

namespace {

constexpr float kNumberDeadZone = 3.0f;
constexpr float kUnitsPerNumberStep = 8.0f;
constexpr float kDragOutDistance = 4.0f;
constexpr float kLengthOrMoveDistance = 4.0f;

int roundHalfAway(double v)
{
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and drags up and down behave
    // alike.
    return int(std::lround(v));
}

bool movedAtLeast(float dx, float dy, float distance)
{
    return std::fabs(dx) >= distance || std::fabs(dy) >= distance;
}

} // namespace

void Editor::mouseDrag(float x, float y, float width, float height, Mods mods)
{
    // Tested on each movement, so a pointer that returns to its button shows it pressed again.
    if (pressHeld)
        pressInside = buttonAt(x, y, width, height) == pressedButton;
    if (numberField >= 0) {
        dragNumber(y);
        return;
    }
    if (patternDragArmed) {
        if (movedAtLeast(x - patternDragX, y - patternDragY, kDragOutDistance)) {
            // Disarmed before the callback, so one press starts at most one clip drag.
            patternDragArmed = false;
            callIfSet(dragPattern, document.project.shownPattern);
        }
        return;
    }
    if (swingDragActive) {
        dragSwing(x);
        return;
    }
    if (lengthLane >= 0 && lengthDragMode == 0)
        decideLengthOrMove(x, y);
    // Until the direction is decided the movement has no effect. Once it is, this same movement
    // already acts.
    if (lengthLane >= 0 && lengthDragMode == 0)
        return;
    if (moveLane >= 0 && lengthDragMode != 1) {
        moveLaneTowards(layout(width, height), y);
        return;
    }
    if (lengthLane >= 0 && lengthDragMode == 1) {
        dragLength(layout(width, height), x);
        return;
    }
    if (shiftDragActive) {
        dragLaneShift(y);
        return;
    }
    if (sliderDragActive) {
        if (sliderDragIsKnob)
            dragKnob(y, mods.shift);
        else
            dragSlider(y, mods.shift);
        return;
    }
    if (paintActive)
        paintTo(layout(width, height), x);
}

// One step per 8 units, upwards increasing; the zoom moves in fives.
void Editor::dragNumber(float y)
{
    // The dead zone applies only until it is first left; after that the value follows the pointer
    // back to the start too.
    if (!numberMoved && std::fabs(numberStartY - y) < kNumberDeadZone)
        return;
    numberMoved = true;
    const int steps = roundHalfAway(double(numberStartY - y) / kUnitsPerNumberStep);
    // Counted from the value at the press, not the current one, so rounding never adds up. 20
    // units upwards are 2.5, rounded to 3 steps.
    changeOption(numberField, clampOption(numberField, stepOption(numberField, numberStartValue, steps)));
}

void Editor::decideLengthOrMove(float x, float y)
{
    const float dx = x - lengthPressX;
    const float dy = y - lengthPressY;
    if (!movedAtLeast(dx, dy, kLengthOrMoveDistance))
        return;
    // An exact diagonal counts as a length change.
    lengthDragMode = std::fabs(dy) > std::fabs(dx) ? 2 : 1;
}

// Walks the lane one swap at a time towards the row under the pointer.
void Editor::moveLaneTowards(const GridLayout& layout, float y)
{
    int target = layout.lanes - 1;
    for (int row = 0; row + 1 < layout.lanes; ++row)
        if (layout.rowTop(row + 1) > y) {
            target = row;
            break;
        }
    target = std::min(target, visibleLanes() - 1);
    // Swapping neighbours keeps the other lanes in order: moving lane 1 to row 3 brings lanes 2
    // and 3 up by one. A refused swap ends the walk where it is.
    while (moveLane != target) {
        const int neighbour = moveLane + (target > moveLane ? 1 : -1);
        if (!document.swapLanes(moveLane, neighbour))
            break;
        cursorLane = moveLane = neighbour;
        laneMoved = true;
        callIfSet(onProjectChanged);
    }
}

void Editor::dragLength(const GridLayout& layout, float x)
{
    const float cellWidth = std::max(1.0f, layout.cell(lengthLane, 0).width);
    const int steps = roundHalfAway(double(x - lengthPressX) / cellWidth);
    // With cells 20 wide, 50 units to the right turn a length of 16 into 19.
    if (setLength(lengthLane, lengthAtPress + steps))
        lengthChanged = true;
}

// The stroke stays on its lane and fills every step it passed, in the direction of the movement.
void Editor::paintTo(const GridLayout& layout, float x)
{
    const int column = floorIndex((x - layout.gridX) / layout.columnWidth);
    // The column may lie outside the page: on page 1, column 3 is step 19 and column -2 is step
    // 14.
    const int step = std::clamp(kStepsPerPage * page + column, 0, lengthOf(paintLane) - 1);
    if (step == paintStep)
        return;
    const int direction = step > paintStep ? 1 : -1;
    // Starts one past the last painted step and includes the new one, so a jump from 5 to 8 sets
    // 6, 7 and 8.
    for (int s = paintStep + direction; s != step + direction; s += direction)
        if (setStep(paintLane, s, paintOn))
            paintChanged = true;
    paintStep = step;
    cursorLane = paintLane;
    cursorStep = step;
}

void Editor::dragSwing(float x)
{
    const float f = (x - swingRect.x) / std::max(1.0f, swingRect.width);
    const int swing = roundHalfAway(std::clamp(double(f), 0.0, 1.0) * 100.0);
    if (!document.setSwing(swing))
        return;
    swingDragChanged = true;
    callIfSet(onProjectChanged);
    callIfSet(swingChanged, swing);
}

// The item's top edge is 50 ms later, its bottom edge 50 ms earlier, in half milliseconds.
void Editor::dragLaneShift(float y)
{
    const double f = double(y - shiftRect.y) / std::max(1.0f, shiftRect.height);
    // A quarter of the way down gives 25 ms. Beyond the edges the shift stays at its limit.
    const double ms = std::clamp(std::lround((1.0 - 2.0 * f) * kMaxShiftMs * 2.0) / 2.0, -kMaxShiftMs, kMaxShiftMs);
    if (document.setLaneShift(shiftLane, ms)) {
        shiftChanged = true;
        callIfSet(onProjectChanged);
    }
}

void Editor::mouseUp()
{
    if (pressHeld) {
        pressHeld = false;
        pressFlash = kPressFlashSeconds;
        pressFlashPending = true;
        // Released off the button, the press leaves nothing to flash.
        if (!pressInside)
            pressedButton = -1;
    }
    if (numberField >= 0) {
        // Settings are written to their file, not recorded.
        if (numberMoved && !settingField(numberField) && storedOptionValue(numberField) != numberStartStored)
            commit();
        // A number drag ends here without touching the other drags.
        numberField = -1;
        return;
    }
    releaseDrags();
}

void Editor::releaseDrags()
{
    patternDragArmed = false;
    // Must be read before the lane indices are reset below.
    if ((moveLane >= 0 && laneMoved) || (lengthLane >= 0 && lengthChanged))
        commit();
    lengthLane = moveLane = -1;
    if (swingDragActive) {
        if (swingDragChanged)
            commit();
        // The gesture's end is reported even when the swing did not change, and after the undo
        // step when it did.
        callIfSet(swingGesture, false);
        swingDragActive = false;
    }
    if (shiftDragActive) {
        if (shiftChanged)
            commit();
        shiftDragActive = false;
    }
    // A click on a knob steps it, downwards when Shift was held at the press.
    if (sliderDragActive && sliderDragIsKnob && !sliderDragMoved && stepKnob(sliderDragKind, sliderDragStep, sliderDragFine))
        sliderDragChanged = true;
    // A knob stepped by a click is committed here as well.
    if ((paintActive && paintChanged) || (sliderDragActive && sliderDragChanged))
        commit();
    paintActive = false;
    sliderDragActive = false;
}

} // namespace cpn
