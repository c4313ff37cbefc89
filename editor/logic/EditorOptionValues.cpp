/*
 * Reads, formats, limits and steps the editor's options, each picked by an option id. A value
 * comes from the project, the settings, the lane behind optionLane or the shown pattern, and
 * travels as a plain int, toggles and enums included. Text is built from that int, except for the
 * next pattern, where the stored value says more. Everything here is const, and a stepped value is
 * not yet limited: the ranges are kept in clampOption alone.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/NoteNames.h"
#include "editor/logic/OptionFields.h"
#include "editor/logic/OptionIds.h"
#include "model/ShownPattern.h"

#include <algorithm>
#include <string>

namespace cpn {

namespace {

constexpr int kZoomStep = 5;

// Rounds down for negative values too, where plain integer division would round towards zero:
// floorTo(-3, 5) is -5, not 0.
int floorTo(int v, int multiple)
{
    return v >= 0 ? v / multiple * multiple : -((-v + multiple - 1) / multiple * multiple);
}

const char* onOff(bool on)
{
    return on ? "On" : "Off";
}

} // namespace

int Editor::optionLaneIndex() const
{
    // The clamp lets optionValue index the project's lanes with the result, whatever optionLane
    // holds.
    return std::clamp(optionLane, 0, kNumLanes - 1);
}

bool Editor::optionShown(int id) const
{
    // The range check comes first, so the table is asked only about ids it holds; an id outside it
    // counts as shown.
    return !(id >= 0 && id < kOptionFieldCount && optionFieldInfo(id).reaperOnly && !reaperAttached);
}

int Editor::optionValue(int id) const
{
    const Project& p = document.project;
    const Pattern* shown = shownPatternOf(p);
    switch (id) {
    case kOptionMidiChannel:
        return p.midiChannel;
    case kOptionCaptureFrom:
        return p.captureFrom;
    case kOptionPassThrough:
        return p.passThrough;
    case kOptionTriggerMode:
        return int(p.triggerMode);
    case kOptionPatternStart:
        return int(p.patternStart);
    case kOptionNoteLength:
        return int(p.noteLength);
    case kOptionNoteStartLookup:
        return p.noteStartLookup;
    case kOptionNoteNames:
        return settings.noteNamesC3;
    case kOptionHints:
        return settings.hints;
    case kOptionDefaultZoom:
        return settings.defaultZoom;
    case kOptionLaneLength:
        return lengthOf(optionLaneIndex());
    case kOptionLaneNote:
        return p.lanes[size_t(optionLaneIndex())].note;
    case kOptionMasterLength:
        // Without a shown pattern this reads 0, which optionText turns into "auto".
        return shown ? shown->master : 0;
    case kOptionNextPattern:
        // A pattern that repeats itself reads as one below the capture range.
        return shown && shown->next >= 0 ? shown->next : p.captureFrom - 1;
    default:
        // An id without a case reads as the end of the capture range. optionText and clampOption
        // fall back in the same way, so a new option needs a look at all three.
        return p.captureTo;
    }
}

// optionValue reads a pattern that repeats itself as one below the capture range, as a chain to that note
// also reads; the stored next tells the two apart.
int Editor::storedOptionValue(int id) const
{
    const Pattern* shown = shownPatternOf(document.project);
    return id == kOptionNextPattern ? (shown ? shown->next : -1) : optionValue(id);
}

std::string Editor::optionText(int id) const
{
    const int v = optionValue(id);
    switch (id) {
    case kOptionMidiChannel:
    case kOptionLaneLength:
        return std::to_string(v);
    case kOptionPassThrough:
    case kOptionNoteStartLookup:
    case kOptionHints:
        return onOff(v != 0);
    case kOptionTriggerMode:
        return v == int(TriggerMode::Gate) ? "Gate" : "Latch";
    case kOptionPatternStart:
        return v == int(PatternStart::Bar) ? "Bar-aligned" : "Restart at trigger";
    case kOptionNoteLength:
        return v == int(NoteLength::Hold) ? "Hold until next hit" : "Short gate";
    case kOptionNoteNames:
        return v ? "C3 = 60" : "C4 = 60";
    case kOptionDefaultZoom:
        return std::to_string(v) + "%";
    case kOptionMasterLength:
        return v <= 0 ? "auto" : std::to_string(v);
    case kOptionNextPattern: {
        // "none" only for a pattern that repeats itself: a chain to a note below the capture range still plays.
        const Pattern* shown = shownPatternOf(document.project);
        return !shown || shown->next == -1 ? "none" : noteName(shown->next);
    }
    default:
        return noteName(v);
    }
}

int Editor::clampOption(int id, int v) const
{
    const Project& p = document.project;
    switch (id) {
    case kOptionMidiChannel:
        return std::clamp(v, 1, 16);
    case kOptionCaptureFrom:
        // The start may rise only to the current end, as the default case keeps the end from
        // falling below the start. std::clamp needs ordered limits, hence the max with 0.
        return std::clamp(v, 0, std::max(0, p.captureTo));
    case kOptionDefaultZoom:
        return std::clamp(v, 75, 200);
    case kOptionLaneLength:
        return std::clamp(v, 1, kMaxSteps);
    case kOptionLaneNote:
        return std::clamp(v, 0, 127);
    case kOptionMasterLength:
        return std::clamp(v, 0, kMaxSteps);
    case kOptionNextPattern:
        // With a capture range of 36 to 51 the limits are 35 and 51, where 35 is the reading of a
        // pattern that repeats itself. The max keeps the limits ordered when the range is empty.
        return std::clamp(v, p.captureFrom - 1, std::max(p.captureFrom - 1, p.captureTo));
    default:
        return std::clamp(v, std::min(p.captureFrom, 127), 127);
    }
}

// The default zoom moves in multiples of 5: from anywhere else the first step lands on the next multiple.
int Editor::stepOption(int id, int v, int delta) const
{
    if (id != kOptionDefaultZoom || delta == 0)
        return v + delta;
    // Reaching the neighbouring multiple uses up one step of delta. From 93, a delta of 1 gives
    // 95, 2 gives 100 and -1 gives 90; from 100, which is a multiple already, 1 gives 105.
    const int below = floorTo(v, kZoomStep);
    if (delta > 0)
        return (below == v ? v : below + kZoomStep) + kZoomStep * (delta - (below == v ? 0 : 1));
    return (below == v ? v : below) + kZoomStep * (delta + (below == v ? 0 : 1));
}

} // namespace cpn
