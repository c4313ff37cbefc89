/*
 * Handles key presses and the text typed into a name. keyDownImpl tries the modes in a fixed
 * order: options panel, name entry, note learn, keys that ignore the modifiers, and last the
 * command, shift and plain key tables. The result tells the caller whether the key was used.
 * textInput only collects characters while a name entry is open, and Enter there hands them to
 * commitName.
 */
#include "editor/logic/Editor.h"

#include "model/EditIndices.h"
#include "model/ShownPattern.h"

#include <algorithm>

namespace cpn {

namespace {

constexpr int kVelocityKeyStep = 8;

// The bytes of the UTF-8 character that starts with this byte: 1 to 4, or 0 for a byte no character starts with.
size_t sequenceLength(uint8_t lead)
{
    // For example 0xC3 gives 2 and 0xE2 gives 3. 0x80 to 0xBF are continuation bytes and give 0,
    // as does 0xF8 and above.
    return lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
}

bool continuationByte(char c)
{
    // A continuation byte has 10 as its top two bits: 0xA9 & 0xC0 is 0x80.
    return (uint8_t(c) & 0xC0) == 0x80;
}

} // namespace

bool Editor::keyDown(Key key, bool shift, bool command)
{
    const bool handled = keyDownImpl(key, shift, command);
    // Runs even for an unused key; the page moves only if the cursor has moved since the last
    // call.
    followCursor();
    return handled;
}

bool Editor::keyDownImpl(Key key, bool shift, bool command)
{
    // Lanes and lengths can change between two keys, and the code below uses the cursor as an
    // index.
    clampCursor();
    if (optionsOpen) {
        if (key == Key::Escape || key == Key::Enter)
            setOptionsOpen(false);
        // The open panel takes every key, so none edits the pattern behind it.
        return true;
    }
    if (nameEntry >= 0)
        return nameEntryKey(key);
    // Every key that gets here ends learning. Escape is used up by that, while other keys go on to
    // do their normal work.
    if (learnLane >= 0) {
        learnLane = -1;
        if (key == Key::Escape)
            return true;
    }
    if (key == Key::Backspace && !shift && !command) {
        togglePlay();
        return true;
    }
    // Backspace with a modifier, and Escape with nothing to cancel, are left to the caller.
    if (key == Key::Backspace || key == Key::Escape)
        return false;
    if (key == Key::PageUp || key == Key::PageDown) {
        stepPattern(key == Key::PageUp ? -1 : 1);
        return true;
    }
    if (key == Key::BracketLeft || key == Key::BracketRight) {
        lengthStep(key == Key::BracketLeft ? -1 : 1);
        return true;
    }
    // Command wins when shift is held too.
    if (command)
        return commandKey(key);
    if (shift)
        return shiftKey(key);
    return plainKey(key);
}

bool Editor::nameEntryKey(Key key)
{
    if (key == Key::Enter)
        commitName();
    else if (key == Key::Escape)
        nameEntry = -1;
    else if (key == Key::Backspace && !nameText.empty())
        nameText.pop_back(); // byte-wise: a character of several bytes takes several presses
    // Taken even when nothing changed, so typing an M in a name does not also mute the lane.
    return true;
}

// Swaps the cursor lane with a visible neighbour; the cursor follows the moved lane.
bool Editor::swapCursorLane(int delta)
{
    const int neighbour = cursorLane + delta;
    if (neighbour >= 0 && neighbour < visibleLanes() && laneEdit(document.swapLanes(cursorLane, neighbour)))
        cursorLane = neighbour;
    return true;
}

bool Editor::commandKey(Key key)
{
    switch (key) {
    case Key::Up:
    case Key::Down:
        return swapCursorLane(key == Key::Up ? -1 : 1);
    case Key::Left:
    case Key::Right:
        lengthStep(key == Key::Left ? -1 : 1);
        return true;
    case Key::Minus:
    case Key::Plus:
        laneEdit(key == Key::Minus ? document.halveLane(cursorLane) : document.doubleLane(cursorLane));
        // The edit may leave the lane shorter than the cursor's step.
        clampCursor();
        return true;
    default:
        return false;
    }
}

bool Editor::shiftKey(Key key)
{
    switch (key) {
    case Key::Left:
    case Key::Right:
        laneEdit(document.rotateLane(cursorLane, key == Key::Left ? -1 : 1));
        return true;
    case Key::Plus:
    case Key::Minus:
        laneEdit(document.addLaneVelocity(cursorLane, key == Key::Plus ? kVelocityKeyStep : -kVelocityKeyStep));
        return true;
    default:
        return false;
    }
}

bool Editor::plainKey(Key key)
{
    switch (key) {
    case Key::Left:
        cursorStep = std::max(0, cursorStep - 1);
        break;
    case Key::Right:
        cursorStep = std::min(lengthOf(cursorLane) - 1, cursorStep + 1);
        break;
    case Key::Up:
    case Key::Down:
        cursorLane = std::clamp(cursorLane + (key == Key::Up ? -1 : 1), 0, visibleLanes() - 1);
        // The new lane may be shorter: from step index 20, a lane of 16 steps puts the cursor on
        // 15.
        clampCursor();
        break;
    case Key::Enter: {
        const PatternLane* lane = shownLane(document.project, cursorLane);
        // A lane that is not there counts as off, so Enter then tries to set the step.
        const bool on = lane && lane->steps[size_t(cursorStep)].on == 1;
        if (setStep(cursorLane, cursorStep, !on))
            commit();
        break;
    }
    case Key::Plus:
    case Key::Minus: {
        const int delta = key == Key::Plus ? kVelocityKeyStep : -kVelocityKeyStep;
        // Velocity stays within 1 to 127: 124 + 8 ends at 127, and 5 - 8 ends at 1, so the keys
        // never reach 0.
        if (setField(Slider::Velocity, cursorStep, std::clamp(sliderValue(Slider::Velocity, cursorStep) + delta, 1, 127)))
            commit();
        break;
    }
    case Key::M:
    case Key::S:
        laneEdit(flipLaneBit(cursorLane, key == Key::S));
        break;
    default:
        break;
    }
    return true;
}

// Appends printable characters up to the name's byte limit. A character of several bytes goes in whole or not at
// all, and an incomplete one or a stray continuation byte is dropped, so a name never ends inside a character.
bool Editor::textInput(const std::string& text)
{
    if (nameEntry < 0)
        return false;
    // nameEntry holds either the lane index or kPatternNameEntry, and each has its own limit.
    const size_t limit = nameEntry == kPatternNameEntry ? kMaxPatternNameBytes : kMaxLaneNameBytes;
    for (size_t i = 0; i < text.size();) {
        const auto first = uint8_t(text[i]);
        const size_t length = sequenceLength(first);
        size_t end = i + 1;
        // Stops at the first byte that does not continue the character, so a cut-off character
        // does not swallow the one after it.
        while (end < text.size() && end < i + length && continuationByte(text[end]))
            ++end;
        const bool complete = length > 0 && end == i + length;
        // Control characters and 127 are dropped. A character too long for the space left is
        // skipped, but a shorter one after it can still fit.
        if (complete && first >= 32 && first != 127 && nameText.size() + length <= limit)
            nameText.append(text, i, length);
        i = end;
    }
    return true;
}

} // namespace cpn
