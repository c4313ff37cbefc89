/*
 * Resolves a window point to one Target, and a Target to the id of the button that shows as
 * pressed. targetAt tries the regions in a fixed order and the first hit wins; while the options
 * panel is open, the panel alone decides. buttonOf answers -1 for whatever has no pressed look or
 * is blocked during playback. buttonAt runs both steps on one layout built for the given window
 * size.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/OptionIds.h"

#include <utility>

namespace cpn {

namespace {

// Membership in this list or the next decides whether a field is hit as a choice or as a number.
// An option id in neither list is hit only as plain panel background.
constexpr int kPanelChoices[] = {kOptionPassThrough, kOptionTriggerMode, kOptionPatternStart, kOptionNoteLength,
                                 kOptionNoteStartLookup, kOptionNoteNames, kOptionHints};
constexpr int kPanelNumbers[] = {kOptionMidiChannel, kOptionCaptureFrom, kOptionCaptureTo, kOptionDefaultZoom};

Target targetOf(TargetKind kind)
{
    Target t;
    t.kind = kind;
    return t;
}

Target indexTarget(TargetKind kind, int index)
{
    Target t = targetOf(kind);
    t.index = index;
    return t;
}

// With the panel open only the panel counts.
Target panelTarget(const GridLayout& layout, float x, float y)
{
    // Leaving the panel is tested first and its background last, so a point between the fields
    // still counts as inside. mouseWheel relies on that difference: it reports a wheel turn over
    // the background as handled, but one outside the panel as not handled.
    if (!layout.optionsPanel().contains(x, y))
        return targetOf(TargetKind::OptionsOutside);
    if (layout.optionsClose().contains(x, y))
        return targetOf(TargetKind::OptionsClose);
    // The layout leaves the REAPER-only field empty outside REAPER.
    for (const int id : kPanelChoices)
        if (layout.optionsField(id).contains(x, y))
            return indexTarget(TargetKind::OptionChoice, id);
    for (const int id : kPanelNumbers)
        if (layout.optionsField(id).contains(x, y))
            return indexTarget(TargetKind::OptionNumber, id);
    return targetOf(TargetKind::OptionsPanel);
}

} // namespace

Target Editor::targetAt(const GridLayout& layout, float x, float y) const
{
    if (optionsOpen)
        return panelTarget(layout, x, y);
    // The hit tests below write straight into t, and kind is set only after one of them succeeds.
    Target t;
    if (const int note = layout.hitKey(x, y); note >= 0)
        return indexTarget(TargetKind::PatternKey, note);
    if (layout.hitPatternItem(x, y, t.patternItem)) {
        t.kind = TargetKind::PatternItem;
        return t;
    }
    const std::pair<Rect, TargetKind> barFields[] = {{layout.nextButton(), TargetKind::NextPattern},
                                                     {layout.lengthButton(), TargetKind::MaxLength},
                                                     {layout.removeLanePill(), TargetKind::RemoveLane},
                                                     {layout.addLanePill(), TargetKind::AddLane}};
    for (const auto& [rect, kind] : barFields)
        if (rect.contains(x, y))
            return targetOf(kind);
    if (layout.hitLaneItem(x, y, t.lane, t.laneItem)) {
        t.kind = TargetKind::LaneItem;
        return t;
    }
    if (layout.swingSlider().contains(x, y))
        return targetOf(TargetKind::Swing);
    if (const int p = layout.hitPageButton(x, y); p >= 0)
        return indexTarget(TargetKind::PageButton, p);
    // Length handles go before sliders and cells because they overlap the grid. With the default
    // metrics and columns wider than about 38 units, a handle starts inside the cell of the last
    // step, and would lose that strip if cells were tried first.
    for (int lane = 0; lane < layout.lanes; ++lane) {
        // A lane whose last step lies on another page offers neither handle nor label.
        const Rect handle = layout.lengthHandle(lane, lengthOf(lane));
        if (handle == Rect{})
            continue;
        if (handle.contains(x, y) || layout.lengthLabel(lane, lengthOf(lane)).contains(x, y)) {
            t.kind = TargetKind::LengthHandle;
            t.lane = lane;
            return t;
        }
    }
    if (hitSlider(layout, x, y, t.slider, t.step)) {
        t.kind = TargetKind::Slider;
        return t;
    }
    if (layout.hit(x, y, document.project, t.lane, t.step)) {
        t.kind = TargetKind::Cell;
        return t;
    }
    // A fresh Target rather than t, so that a miss carries no lane, step or item left over from
    // the tests above.
    return Target{};
}

int Editor::buttonOf(const GridLayout& layout, const Target& target) const
{
    switch (target.kind) {
    case TargetKind::OptionChoice:
        return optionButtonId(target.index);
    case TargetKind::PatternItem:
        switch (target.patternItem) {
        case PatternItem::Previous:
        case PatternItem::Next:
            // Stepping to another pattern shows no pressed button during playback; adding and
            // removing lanes below follow the same rule.
            return playing ? -1 : patternItemButtonId(target.patternItem);
        case PatternItem::Name:
        case PatternItem::KitName:
            return -1;
        default:
            return patternItemButtonId(target.patternItem);
        }
    case TargetKind::NextPattern:
        return kNextPatternButton;
    case TargetKind::MaxLength:
        return kMaxLengthButton;
    case TargetKind::RemoveLane:
        return playing ? -1 : kRemoveLaneButton;
    case TargetKind::AddLane:
        return playing ? -1 : kAddLaneButton;
    case TargetKind::LaneItem:
        switch (target.laneItem) {
        case LaneItem::Name:
        case LaneItem::Shift:
        case LaneItem::Length:
            return -1;
        default:
            // Ids are unique per lane and item: Mute on lane 2 gives 2000 + 13 * 2 + 10 = 2036.
            return laneItemButtonId(target.lane, target.laneItem);
        }
    case TargetKind::PageButton:
        // The index is checked against this layout's page count, so a target kept from a layout
        // with more pages gives -1.
        return target.index >= 0 && target.index < layout.pages ? pageButtonId(target.index) : -1;
    default:
        return -1;
    }
}

int Editor::buttonAt(float x, float y, float width, float height) const
{
    const GridLayout l = layout(width, height);
    return buttonOf(l, targetAt(l, x, y));
}

} // namespace cpn
