/*
 * Finds the help text for whatever lies under the mouse. hintAt builds the layout, asks targetAt
 * what is at the point, and takes the text from a table, from sliderHint or from the option
 * field's own help. The two tables are indexed by the integer values of the item enums, so a new
 * or moved enum item needs the same change in its table.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/OptionFields.h"

namespace cpn {

namespace {

// By pattern item, in the item order; the kit name shows no hint.
constexpr const char* kPatternItemHints[kPatternItemCount] = {
    "Previous pattern",
    "Next pattern",
    "Pattern name (double click to rename)",
    "Copy this pattern",
    "Paste into this pattern",
    "Clear this pattern",
    "",
    "Clear the kit",
    "Open a kit file",
    "Save the kit to a file",
    "Drag this pattern into the DAW as a MIDI clip",
    "Open the Options panel",
    "Play the pattern (standalone)",
    "Record played notes into the pattern",
    "Open the online manual in your browser",
};

// By lane item, in the item order.
constexpr const char* kLaneItemHints[kLaneItemCount] = {
    "Lane name (double click to rename)",
    "The lane's MIDI note",
    "Learn: the next note played sets this lane's note",
    "Clear this lane's hits",
    "Copy this lane",
    "Paste into this lane",
    "Fill this lane with random hits",
    "Shift the lane's hits in time, in ms:\nup is later, down earlier (double click to reset)",
    "Lane speed",
    "Lane direction",
    "Mute this lane",
    "Solo this lane",
    "Lane length in steps",
};

// zones is true only over a velocity slider that is split into thirds. Slider kinds without a case
// give an empty hint.
const char* sliderHint(Slider s, bool zones)
{
    switch (s) {
    case Slider::Velocity:
        return zones ? "Velocity; with a ratchet: left third = first repeat,\nmiddle = all, right third = last repeat"
                     : "Velocity of this step";
    case Slider::Probability:
        return "Chance that this step plays";
    case Slider::Ratchet:
        return "Ratchet: repeats within this step";
    case Slider::Stretch:
        return "Stretch: how many steps this hit lasts";
    default:
        return "";
    }
}

} // namespace

std::string Editor::hintAt(float x, float y, float width, float height) const
{
    // Checked first, so no layout is built while hints are off. An empty string means no hint.
    if (!settings.hints)
        return {};
    const GridLayout l = layout(width, height);
    // mouseDown finds its target with the same two calls, so the hint describes what a press at
    // this point would hit.
    const Target t = targetAt(l, x, y);
    switch (t.kind) {
    case TargetKind::OptionsClose:
        return "Close the Options panel (Esc)";
    case TargetKind::OptionChoice:
    case TargetKind::OptionNumber:
        return optionFieldInfo(t.index).help;
    case TargetKind::PatternKey:
        return "Click to show this pattern (double click to rename)";
    case TargetKind::PatternItem:
        return kPatternItemHints[int(t.patternItem)];
    case TargetKind::NextPattern:
        return "Next: the pattern note that plays after this pattern\n(none: it loops)";
    case TargetKind::MaxLength:
        return "Max Len: the pattern's length in steps\n(auto: the longest lane)";
    case TargetKind::RemoveLane:
        return "Remove the bottom lane";
    case TargetKind::AddLane:
        return "Add a lane";
    case TargetKind::LaneItem:
        return kLaneItemHints[int(t.laneItem)];
    case TargetKind::Swing:
        return "Swing (double click to reset)";
    case TargetKind::PageButton:
        return "Show this page of steps";
    case TargetKind::LengthHandle:
        return "Drag sideways to change the lane's length,\nup or down to move the lane";
    case TargetKind::Slider:
        // zoneAt is asked only for velocity, and a negative result means that the step has no
        // zones.
        return sliderHint(t.slider, t.slider == Slider::Velocity && zoneAt(l, x, t.step) >= 0);
    default:
        return {};
    }
}

} // namespace cpn
