/*
 * Changes the settings that belong to the project as a whole. The setters refuse a value out of
 * range and leave the old one in place, whereas mirrorHost, which takes over swing, mute and solo
 * from the host, fits the values into range instead. It is also the one edit here that writes into
 * the history.
 */
#include "model/Document.h"

#include "model/EditIndices.h"
#include "model/StoreChanged.h"

#include <algorithm>

namespace cpn {

namespace {

// The stored texts hold masks of 16 lanes only; a wider host mask would make the state unreadable.
constexpr uint32_t kLaneMask = 0xFFFF;

template <typename Enum>
bool storeOption(Enum& field, Enum value, Enum highest)
{
    // An enumeration can hold a number cast from outside its named values; one above highest is
    // refused here.
    return value <= highest && storeChanged(field, value);
}

void storeHostValues(Project& project, int swing, uint32_t muted, uint32_t soloed)
{
    project.swing = swing;
    project.muted = muted;
    project.soloed = soloed;
}

} // namespace

bool Document::setSwing(int swing)
{
    return swing >= 0 && swing <= 100 && storeChanged(project.swing, swing);
}

bool Document::setMidiChannel(int channel)
{
    return channel >= 1 && channel <= 16 && storeChanged(project.midiChannel, channel);
}

bool Document::setCaptureFrom(int note)
{
    // The two capture setters keep 0 <= captureFrom <= captureTo <= 127, so the order of calls
    // matters: to move 36..51 up to 60..72, captureTo must go first, as 60 is above 51.
    return note >= 0 && note <= project.captureTo && storeChanged(project.captureFrom, note);
}

bool Document::setCaptureTo(int note)
{
    return note >= project.captureFrom && note <= 127 && storeChanged(project.captureTo, note);
}

bool Document::setPassThrough(bool on)
{
    return storeChanged(project.passThrough, on);
}

bool Document::setNoteStartLookup(bool on)
{
    return storeChanged(project.noteStartLookup, on);
}

// The option setters keep to the values their enumerations define: the text writer names them from two-entry
// tables.
bool Document::setTriggerMode(TriggerMode mode)
{
    return storeOption(project.triggerMode, mode, TriggerMode::Latch);
}

bool Document::setPatternStart(PatternStart start)
{
    return storeOption(project.patternStart, start, PatternStart::Trigger);
}

bool Document::setNoteLength(NoteLength length)
{
    return storeOption(project.noteLength, length, NoteLength::Short);
}

bool Document::setVisibleLanes(int count)
{
    return count >= 1 && count <= kNumLanes && storeChanged(project.visibleLanes, count);
}

bool Document::setShownPattern(int pattern)
{
    return isPatternIndex(project, pattern) && storeChanged(project.shownPattern, pattern);
}

bool Document::mirrorHost(int swing, uint32_t muted, uint32_t soloed)
{
    // Values are fitted before the comparison, so a host that keeps sending swing 130 changes the
    // project to 100 once and gets false afterwards.
    swing = std::clamp(swing, 0, 100);
    muted &= kLaneMask;
    soloed &= kLaneMask;
    if (swing == project.swing && muted == project.muted && soloed == project.soloed)
        return false;
    storeHostValues(project, swing, muted, soloed);
    // The history's copy of the current state takes the same values; otherwise it would differ
    // from the project by a change that came from the host and not from an edit.
    const auto current = history.find(currentId);
    if (current != history.end())
        storeHostValues(current->second.project, swing, muted, soloed);
    return true;
}

} // namespace cpn
