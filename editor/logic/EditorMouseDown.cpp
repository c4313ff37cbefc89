/*
 * Turns a mouse press into an edit at once or into the start of a drag. mouseDown finds the target
 * and sets the pressed look, then mouseDownImpl ends any running drag and passes the press to the
 * handler for that kind of target. Handlers that start a drag set its active flag or lane and
 * store the start position and value in members. Each handler relies on endDrags having cleared
 * the state of the other drags.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "editor/logic/OptionIds.h"
#include "model/ShownPattern.h"

#include <algorithm>

namespace cpn {

void Editor::mouseDown(float x, float y, float width, float height, Mods mods)
{
    // Must come before layout, which reads the cursor lane and the page.
    clampCursor();
    const GridLayout l = layout(width, height);
    const Target target = targetAt(l, x, y);
    setPressedLook(buttonOf(l, target), mods.doubleClick);
    mouseDownImpl(l, target, x, y, mods);
    followCursor();
}

// A single press shows its button pressed while held; a double click only flashes it once.
void Editor::setPressedLook(int button, bool doubleClick)
{
    // A negative button means that none was hit, which clears the whole look. For a double click
    // the flash time is counted down in tick, which skips the first frame through
    // pressFlashPending.
    pressedButton = button;
    pressInside = button >= 0;
    pressHeld = button >= 0 && !doubleClick;
    pressFlash = button >= 0 && doubleClick ? kPressFlashSeconds : 0.0;
    pressFlashPending = button >= 0 && doubleClick;
}

// Held while the pointer stays on it, or flashing after its release.
int Editor::shownPressedButton() const
{
    // A held button looks released while the pointer is off it; a flash ignores the pointer and
    // lasts until its time runs out.
    const bool shown = pressHeld ? pressInside : pressFlash > 0.0;
    return pressedButton >= 0 && shown ? pressedButton : -1;
}

// A press ends whatever a lost release left running.
void Editor::endDrags()
{
    paintActive = false;
    sliderDragActive = false;
    shiftDragActive = false;
    if (swingDragActive)
        callIfSet(swingGesture, false); // every host gesture begun gets its end
    swingDragActive = false;
    patternDragArmed = false;
    lengthLane = -1;
    moveLane = -1;
    numberField = -1;
    // Also drops a text entry request that takeOptionEntryRequest has not collected yet.
    optionEntryRequest = -1;
}

void Editor::mouseDownImpl(const GridLayout& layout, const Target& target, float x, float y, Mods mods)
{
    // Has to run before the handlers, since they set the same fields that it clears.
    endDrags();
    if (optionsOpen) {
        pressPanel(target, y, mods);
        return;
    }
    // The typed name is stored before the press can show another pattern or change the lanes.
    if (nameEntry >= 0)
        commitName();
    // A press on the learning lane's own Learn button leaves learnLane set, so handleStripPress
    // still sees that lane as learning. A press anywhere else ends learning.
    const bool ownLearnButton =
        target.kind == TargetKind::LaneItem && target.laneItem == LaneItem::Learn && target.lane == learnLane;
    if (learnLane >= 0 && !ownLearnButton)
        learnLane = -1;

    switch (target.kind) {
    case TargetKind::PatternKey:
    case TargetKind::PatternItem:
        handlePatternPress(layout, target, x, y, mods);
        break;
    case TargetKind::NextPattern:
    case TargetKind::MaxLength:
        handleBarPress(layout, target, y, mods);
        break;
    case TargetKind::RemoveLane:
    case TargetKind::AddLane:
    case TargetKind::LaneItem:
        handleStripPress(layout, target, y, mods);
        break;
    case TargetKind::Swing:
        pressSwing(layout, x, mods);
        break;
    case TargetKind::PageButton:
        setPage(target.index);
        break;
    case TargetKind::LengthHandle:
        pressLengthHandle(target, x, y);
        break;
    case TargetKind::Slider:
        pressSlider(layout, target, x, y, mods);
        break;
    case TargetKind::Cell:
        pressCell(target);
        break;
    default:
        break;
    }
}

// While the panel is open nothing else reacts.
void Editor::pressPanel(const Target& target, float y, Mods mods)
{
    switch (target.kind) {
    case TargetKind::OptionsOutside:
    case TargetKind::OptionsClose:
        setOptionsOpen(false);
        break;
    case TargetKind::OptionChoice:
        cycleOption(target.index);
        break;
    case TargetKind::OptionNumber:
        beginNumberDrag(target.index, 0, y, mods.doubleClick);
        break;
    default:
        break;
    }
}

void Editor::pressSwing(const GridLayout& layout, float x, Mods mods)
{
    swingRect = layout.swingSlider();
    swingDragChanged = false;
    // A double click resets the swing without starting a drag, so no host gesture is begun and
    // none has to be ended.
    if (mods.doubleClick) {
        laneEdit(document.setSwing(0));
        return;
    }
    // Set together with the start of the gesture, because endDrags sends the end only while this
    // flag is set.
    swingDragActive = true;
    callIfSet(swingGesture, true);
    dragSwing(x);
}

void Editor::pressLengthHandle(const Target& target, float x, float y)
{
    moveCursorToLane(target.lane);
    // Arms both a length change and a lane move for the same lane; the press itself does neither.
    lengthLane = moveLane = target.lane;
    lengthDragMode = 0;
    laneMoved = lengthChanged = false;
    lengthPressX = x;
    lengthPressY = y;
    lengthAtPress = lengthOf(target.lane);
}

void Editor::moveCursorToLane(int lane)
{
    // The step is clamped as well, since the new lane may be shorter.
    cursorLane = std::clamp(lane, 0, visibleLanes() - 1);
    clampCursor();
}

// Without zones the step's velocity goes to 127. With zones, the left third resets the ramp's
// start, the right third its end, and the middle both.
void Editor::resetVelocityZone(const GridLayout& layout, int step, float x)
{
    const int zone = zoneAt(layout, x, step);
    bool changed = false;
    if (zone < 0)
        changed = setField(Slider::Velocity, step, 127);
    if (zone == 0 || zone == 1)
        changed |= setField(Slider::RampStart, step, 128);
    // The compound assignment still runs setField when the start has already changed, so the
    // middle zone sets both ends and commits once.
    if (zone == 2 || zone == 1)
        changed |= setField(Slider::RampEnd, step, 128);
    if (changed)
        commit();
}

void Editor::pressSlider(const GridLayout& layout, const Target& target, float x, float y, Mods mods)
{
    const int step = target.step;
    cursorStep = step;
    // A double click steps a knob to another value but resets a velocity bar; neither starts a
    // drag.
    if (mods.doubleClick && isKnob(target.slider)) {
        if (stepKnob(target.slider, step, mods.shift))
            commit();
        return;
    }
    if (mods.doubleClick) {
        resetVelocityZone(layout, step, x);
        return;
    }
    const int zone = target.slider == Slider::Velocity ? zoneAt(layout, x, step) : -1;
    // Zones 0 and 1 both drag RampStart, so sliderDragZone is kept to tell the left third from the
    // middle one.
    sliderDragKind = zone < 0 ? target.slider : zone == 2 ? Slider::RampEnd : Slider::RampStart;
    sliderDragZone = zone;
    const double start = zone < 0 ? sliderValue(sliderDragKind, step) : zoneValue(step, zone);
    const Rect cell = sliderRect(layout, sliderDragKind, step);
    sliderDragActive = true;
    sliderDragChanged = false;
    sliderDragStep = step;
    sliderDragTop = cell.y;
    // Never below 1, even when the slider's rectangle has no height.
    sliderDragHeight = std::max(1.0f, cell.height);
    sliderDragFine = mods.shift;
    // Both values begin equal, so the drag starts with no change.
    sliderDragValue = sliderDragStartValue = start;
    sliderDragLastY = y;
    sliderDragIsKnob = isKnob(sliderDragKind);
    sliderDragMoved = false;
    if (zone == 1)
        rebaseBoth();
    // A bar jumps to the pressed height; knobs and fine presses change only when dragged.
    if (!sliderDragIsKnob && !mods.shift)
        dragSlider(y, false);
}

void Editor::pressCell(const Target& target)
{
    cursorLane = target.lane;
    cursorStep = target.step;
    const PatternLane* lane = shownLane(document.project, target.lane);
    paintActive = true;
    // The first cell decides for the whole stroke: pressing a set step makes paintOn false and
    // clears it, while an empty step or a lane that is not there makes it true. The clamp keeps
    // the index inside the steps array.
    paintOn = !(lane && lane->steps[size_t(std::clamp(target.step, 0, kMaxSteps - 1))].on == 1);
    paintLane = target.lane;
    paintStep = target.step;
    paintChanged = setStep(target.lane, target.step, paintOn);
}

void Editor::handleBarPress(const GridLayout&, const Target& target, float y, Mods mods)
{
    // Both bar fields use the same number drag as the options panel and differ only in the option
    // id.
    beginNumberDrag(target.kind == TargetKind::NextPattern ? kOptionNextPattern : kOptionMasterLength, 0, y,
                    mods.doubleClick);
}

void Editor::beginNumberDrag(int field, int lane, float y, bool doubleClick)
{
    numberField = field;
    optionLane = lane;
    numberStartY = y;
    numberMoved = false;
    // Only a request: the text entry opens once takeOptionEntryRequest collects it.
    if (doubleClick)
        optionEntryRequest = field;
    numberStartValue = optionValue(field);
    numberStartStored = storedOptionValue(field);
}

} // namespace cpn
