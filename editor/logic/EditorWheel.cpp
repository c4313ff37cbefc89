#include "editor/logic/Editor.h"

#include "editor/logic/OptionIds.h"

#include <algorithm>

namespace cpn {

namespace {

// The field a wheel turns with the panel closed, or -1.
int wheelField(const Target& t)
{
    switch (t.kind) {
    case TargetKind::NextPattern:
        return kOptionNextPattern;
    case TargetKind::MaxLength:
        return kOptionMasterLength;
    case TargetKind::LaneItem:
        return t.laneItem == LaneItem::Length ? kOptionLaneLength
            : t.laneItem == LaneItem::Note    ? kOptionLaneNote
                                              : -1;
    default:
        return -1;
    }
}

} // namespace

// Only the sign counts: one unit per event, or one step of five for the zoom.
bool Editor::mouseWheel(float x, float y, float width, float height, float delta)
{
    const GridLayout l = layout(width, height);
    const Target t = targetAt(l, x, y);
    const int direction = delta > 0.0f ? 1 : delta < 0.0f ? -1 : 0;
    if (optionsOpen) {
        if (direction != 0 && t.kind == TargetKind::OptionNumber)
            applyOption(t.index, clampOption(t.index, stepOption(t.index, optionValue(t.index), direction)));
        return direction == 0 || t.kind != TargetKind::OptionsOutside;
    }
    const int field = wheelField(t);
    if (direction == 0 || nameEntry >= 0 || field < 0)
        return false;
    optionLane = field == kOptionLaneLength || field == kOptionLaneNote ? t.lane : 0;
    applyOption(field, clampOption(field, optionValue(field) + direction));
    return true;
}

} // namespace cpn
