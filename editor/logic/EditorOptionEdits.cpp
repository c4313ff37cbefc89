/*
 * Applies option changes, to the project through the document's setters or to the editor's own
 * settings. setOption takes a number and cycleOption flips a two-way option. Changed settings go
 * out through onSettingsChanged. Project flips pass through laneEdit, while setOption leaves the
 * commit of a project value to its caller.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "editor/logic/OptionFields.h"
#include "editor/logic/OptionIds.h"
#include "model/NoteNameConvention.h"

namespace cpn {

namespace {

constexpr int kLowestZoom = 75;
constexpr int kHighestZoom = 200;

// Maps 0 to 1 and anything else to 0, so it suits only enums with the two values 0 and 1.
template <typename Enum>
Enum flipped(Enum value)
{
    return Enum(int(value) == 0 ? 1 : 0);
}

} // namespace

void Editor::settingsChanged()
{
    callIfSet(onSettingsChanged, settings);
}

// Refuses rather than clamps what lies outside its limits; callers clamp first.
bool Editor::setOption(int id, int v)
{
    const int lane = optionLaneIndex();
    switch (id) {
    case kOptionMidiChannel:
        return document.setMidiChannel(v);
    case kOptionCaptureFrom:
        return document.setCaptureFrom(v);
    case kOptionDefaultZoom:
        // A zoom outside its range would make the settings reader refuse the whole file.
        if (v < kLowestZoom || v > kHighestZoom || v == settings.defaultZoom)
            return false;
        settings.defaultZoom = v;
        settingsChanged();
        return true;
    case kOptionLaneLength:
        return setLength(lane, v);
    case kOptionLaneNote:
        if (!document.setLaneNote(lane, v))
            return false;
        // The note sounds only once the document has accepted it.
        callIfSet(auditionNote, v, velocity);
        return true;
    case kOptionMasterLength:
        if (!document.setPatternLength(v))
            return false;
        // A new pattern length may leave the cursor or the page past the end.
        clampCursor();
        return true;
    case kOptionNextPattern: {
        const int low = document.project.captureFrom;
        // The value just below the capture range means no next pattern: with a range from 36, 35
        // is stored as -1 and 34 is refused.
        return v >= low - 1 && document.setPatternNext(v < low ? -1 : v);
    }
    default:
        // Every id without a case lands here, so callers must pass only ids of number options.
        return document.setCaptureTo(v);
    }
}

bool Editor::flipProjectOption(int id)
{
    Project& p = document.project;
    switch (id) {
    case kOptionPassThrough:
        return document.setPassThrough(!p.passThrough);
    case kOptionTriggerMode:
        return document.setTriggerMode(flipped(p.triggerMode));
    case kOptionPatternStart:
        return document.setPatternStart(flipped(p.patternStart));
    case kOptionNoteLength:
        return document.setNoteLength(flipped(p.noteLength));
    default:
        return document.setNoteStartLookup(!p.noteStartLookup);
    }
}

bool Editor::cycleOption(int id)
{
    // Relies on the ids of the two-way options being consecutive. A field that is not shown cannot
    // be flipped.
    if (id < kOptionPassThrough || id > kOptionHints || !optionShown(id))
        return false;
    if (settingField(id)) {
        if (id == kOptionNoteNames) {
            settings.noteNamesC3 = !settings.noteNamesC3;
            // The naming convention is also kept outside the settings, so both have to change
            // together, as in setSettings.
            setNoteNamesC3(settings.noteNamesC3);
        } else {
            settings.hints = !settings.hints;
        }
        settingsChanged();
        return true;
    }
    // The result of the edit is not passed on: true means that the option took the press.
    laneEdit(flipProjectOption(id));
    return true;
}

bool Editor::togglePassThrough()
{
    return cycleOption(kOptionPassThrough);
}

// Does not call settingsChanged, so settings handed in from outside are not reported back.
void Editor::setSettings(const Settings& newSettings)
{
    settings = newSettings;
    setNoteNamesC3(settings.noteNamesC3);
}

void Editor::setOptionsOpen(bool open)
{
    // Opening ends learning and drops an unfinished name without storing it.
    if (open)
        closeMenus();
    optionsOpen = open;
}

} // namespace cpn
