/*
 * Lets the user type an option's value. takeOptionEntryRequest hands out the field that a double
 * click asked for, optionEntryRect tells where it lies, and finishOptionEntry reads the text and
 * applies it. setOption, changeOption and applyOption build on each other: the second adds
 * publishing and the third the commit. entryPattern holds the pattern shown when the entry began,
 * so a value typed for one pattern is not applied to another.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "editor/logic/NoteNames.h"
#include "editor/logic/OptionFields.h"
#include "editor/logic/OptionIds.h"
#include "model/ShownPattern.h"

#include <string_view>

namespace cpn {

namespace {

// Returns a view into the given text, which must outlive it. Only spaces are trimmed, not tabs.
std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// 1 to 3 decimal digits, else -1.
int smallNumber(std::string_view text)
{
    // The limit of three digits also keeps the sum below from overflowing; its highest value is
    // 999.
    if (text.empty() || text.size() > 3)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// True for empty text too, so the caller's range check has to refuse that.
bool digitsAndBlanks(std::string_view text)
{
    for (const char c : text)
        if (c != ' ' && (c < '0' || c > '9'))
            return false;
    return true;
}

int typedZoom(std::string_view text)
{
    // Takes off percent signs and spaces in any order, so "125 %" gives 125.
    while (!text.empty() && (text.back() == '%' || text.back() == ' '))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return smallNumber(text);
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

} // namespace

// One publish per change: the lane length publishes through setLength, and settings never do.
bool Editor::changeOption(int id, int value)
{
    if (!setOption(id, value))
        return false;
    if (!settingField(id) && id != kOptionLaneLength)
        callIfSet(onProjectChanged);
    return true;
}

// A single-shot change of an option: settings are no edit and record nothing.
bool Editor::applyOption(int id, int value)
{
    if (!changeOption(id, value))
        return false;
    if (!settingField(id))
        commit();
    return true;
}

// The value a typed text stands for, when the field accepts it.
bool Editor::parsedOptionEntry(int id, const std::string& text, int& value) const
{
    const Project& p = document.project;
    const std::string_view t = trimmedBlanks(text);
    switch (id) {
    case kOptionMidiChannel:
        value = parseNote(text);
        // parseNote may also read note names, so the digit check keeps those out of the channel
        // field.
        return digitsAndBlanks(text) && inRange(value, 1, 16);
    case kOptionCaptureFrom:
        value = parseNote(text);
        // Each end of the capture range is limited by the other, so the range cannot turn inside
        // out: with captureTo at 60, 61 is refused.
        return inRange(value, 0, p.captureTo);
    case kOptionCaptureTo:
        value = parseNote(text);
        return inRange(value, p.captureFrom, 127);
    case kOptionLaneLength:
        value = smallNumber(t);
        return inRange(value, 1, kMaxSteps);
    case kOptionLaneNote:
        value = parseNote(std::string(t));
        return inRange(value, 0, 127);
    case kOptionMasterLength:
        // 0 stands for the automatic length. Text that is no number gives -1 and fails the range
        // check.
        value = t.empty() || t == "auto" || t == "Auto" ? 0 : smallNumber(t);
        return inRange(value, 0, kMaxSteps);
    case kOptionNextPattern: {
        if (t.empty() || t == "none" || t == "None") {
            // setOption turns this value, one below the capture range, into -1 for no next
            // pattern.
            value = p.captureFrom - 1;
            return true;
        }
        value = parseNote(std::string(t));
        const Pattern* shown = shownPatternOf(p);
        // The field shows a stored chain below the capture range by its name; confirming it keeps the chain.
        if (shown && value == shown->next)
            return false;
        // The first test matters when captureFrom is 0: the lower limit is then -1, and a negative
        // parse result would pass as no next pattern.
        return value >= 0 && inRange(value, p.captureFrom - 1, p.captureTo);
    }
    default:
        return false;
    }
}

bool Editor::finishOptionEntry(int id, const std::string& text)
{
    // Zoom is read apart from the other fields because it may end in a percent sign. An accepted
    // zoom returns true even if it is the current one, which setOption reports as no change.
    if (id == kOptionDefaultZoom) {
        const int zoom = typedZoom(text);
        if (!inRange(zoom, 75, 200))
            return false;
        setOption(id, zoom);
        return true;
    }
    if (patternOption(id)) {
        // Read before entryPattern is cleared, because with -1 the pattern never counts as gone.
        const bool gone = entryPatternGone();
        entryPattern = -1;
        if (gone)
            return false;
    }
    int value = 0;
    return parsedOptionEntry(id, text, value) && applyOption(id, value);
}

Rect Editor::optionEntryRect(int id, float width, float height) const
{
    const GridLayout l = layout(width, height);
    const int lane = optionLaneIndex();
    switch (id) {
    case kOptionLaneLength:
        // The layout has these items only for the expanded lane; an empty rectangle means that
        // there is no place for the entry.
        return lane == l.expandedLane ? l.laneItem(lane, LaneItem::Length) : Rect{};
    case kOptionLaneNote:
        return lane == l.expandedLane ? l.laneItem(lane, LaneItem::Note) : Rect{};
    case kOptionMasterLength:
        return l.lengthButton();
    case kOptionNextPattern:
        return l.nextButton();
    default:
        // The range check keeps a bad id away from optionsField.
        return id >= 0 && id < kOptionFieldCount ? l.optionsField(id) : Rect{};
    }
}

int Editor::takeOptionEntryRequest()
{
    const int id = optionEntryRequest;
    // Cleared here so that one double click opens one entry; -1 means no request.
    optionEntryRequest = -1;
    // Stored as the entry begins, for finishOptionEntry to compare with the pattern shown when it
    // ends.
    if (patternOption(id))
        rememberEntryPattern();
    return id;
}

} // namespace cpn
