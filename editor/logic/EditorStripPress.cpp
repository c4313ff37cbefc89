/*
 * Handles presses in the lane strip, and the buttons that add or remove a lane. A press on a lane
 * item first moves the cursor to that lane, then acts at once or starts a drag or name entry. The
 * small helpers change the document and return whether it changed, and laneEdit takes that result.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "editor/logic/OptionIds.h"
#include "model/EditIndices.h"
#include "model/ShownPattern.h"

#include <algorithm>

namespace cpn {

namespace {

constexpr int kSpeeds = 8;
constexpr int kDirections = 3;

int wrapped(int value, int delta, int count)
{
    // In C++ the remainder of a negative number is negative, so count is added and the remainder
    // taken again: from 0, a delta of -1 with count 8 gives -1, then 7.
    return ((value + delta) % count + count) % count;
}

} // namespace

bool Editor::stepLaneSpeed(int lane, int delta)
{
    // Speed and direction belong to the shown pattern's lane, so without one there is nothing to
    // step and the result is false.
    const PatternLane* patternLane = shownLane(document.project, lane);
    return patternLane && document.setLaneSpeed(lane, Speed(wrapped(int(patternLane->speed), delta, kSpeeds)));
}

bool Editor::stepLaneDirection(int lane, int delta)
{
    const PatternLane* patternLane = shownLane(document.project, lane);
    return patternLane
        && document.setLaneDirection(lane, Direction(wrapped(int(patternLane->direction), delta, kDirections)));
}

bool Editor::flipLaneBit(int lane, bool solo)
{
    // Must come before the shift below, which is undefined for a negative or too large lane.
    if (!isLaneIndex(lane))
        return false;
    const uint32_t mask = solo ? document.project.soloed : document.project.muted;
    const bool set = (mask >> lane & 1u) == 0;
    return solo ? document.setLaneSoloed(lane, set) : document.setLaneMuted(lane, set);
}

void Editor::handleStripPress(const GridLayout& layout, const Target& target, float y, Mods mods)
{
    if (target.kind == TargetKind::AddLane) {
        addLane();
        return;
    }
    if (target.kind == TargetKind::RemoveLane) {
        removeLane();
        return;
    }
    if (target.kind != TargetKind::LaneItem)
        return;
    const int lane = target.lane;
    moveCursorToLane(lane);
    const int step = mods.right ? -1 : 1; // a double click acts as a press of the same button
    switch (target.laneItem) {
    case LaneItem::Name:
        if (mods.doubleClick && isLaneIndex(lane)) {
            nameEntry = lane;
            nameText = document.project.lanes[size_t(lane)].name;
        }
        break;
    case LaneItem::Note:
        // A right press has only moved the cursor; it neither sounds the note nor starts a drag.
        if (mods.right || !isLaneIndex(lane))
            break;
        callIfSet(auditionNote, document.project.lanes[size_t(lane)].note, velocity);
        beginNumberDrag(kOptionLaneNote, lane, y, mods.doubleClick);
        break;
    case LaneItem::Learn:
        // A second press on the lane that is learning cancels it.
        if (learnLane == lane)
            learnLane = -1;
        else
            startLearn(lane);
        break;
    case LaneItem::Clear:
        laneEdit(document.clearLane(lane));
        break;
    case LaneItem::Copy:
        if (setClipboardText)
            setClipboardText(document.laneToClipboard(lane));
        break;
    case LaneItem::Paste:
        if (getClipboardText) {
            laneEdit(document.pasteLane(lane, getClipboardText()));
            clampCursor();
        }
        break;
    case LaneItem::Random:
        // The clamp comes before the narrowing to uint8_t, so the fill gets a velocity from 1 to
        // 127.
        laneEdit(document.randomiseLane(lane, uint8_t(std::clamp(velocity, 1, 127)), randomFillSeed()));
        break;
    case LaneItem::Shift:
        if (playing)
            break;
        if (mods.doubleClick) {
            // A double click puts the shift back to 0 and starts no drag.
            laneEdit(document.setLaneShift(lane, 0.0));
            break;
        }
        shiftLane = lane;
        shiftRect = layout.laneItem(lane, LaneItem::Shift);
        shiftChanged = false;
        shiftDragActive = true;
        // Runs on the press itself, so the lane, rectangle and flags above must be set first.
        dragLaneShift(y);
        break;
    case LaneItem::Speed:
        laneEdit(stepLaneSpeed(lane, step));
        break;
    case LaneItem::Direction:
        laneEdit(stepLaneDirection(lane, step));
        break;
    case LaneItem::Mute:
    case LaneItem::Solo:
        // Mute and solo share this path and differ only in the mask that is flipped.
        laneEdit(flipLaneBit(lane, target.laneItem == LaneItem::Solo));
        break;
    case LaneItem::Length:
        if (!mods.right)
            beginNumberDrag(kOptionLaneLength, lane, y, mods.doubleClick);
        break;
    }
}

} // namespace cpn
