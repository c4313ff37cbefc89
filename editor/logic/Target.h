#pragma once

#include "editor/logic/GridItems.h"
#include "editor/logic/Slider.h"

namespace cpn {

// What lies under a point of the editor window; the order of the kinds is fixed.
enum class TargetKind : int {
    None,
    OptionsOutside, // the options panel is open and the point is outside it
    OptionsClose,
    OptionChoice, // an on/off option field (ids 3 to 9)
    OptionNumber, // a numeric option field (ids 0, 1, 2, 10)
    OptionsPanel,
    PatternKey,
    PatternItem,
    NextPattern,
    MaxLength,
    RemoveLane,
    AddLane,
    LaneItem,
    Swing,
    PageButton,
    LengthHandle, // a lane's length handle or its length label
    Slider,
    Cell,
};

struct Target {
    TargetKind kind = TargetKind::None;
    int lane = -1;  // LaneItem, LengthHandle, Cell
    int step = -1;  // Slider, Cell
    int index = -1; // the option id, the key's note or the page
    PatternItem patternItem = PatternItem::Previous;
    LaneItem laneItem = LaneItem::Name;
    Slider slider = Slider::Velocity;
};

} // namespace cpn
