/*
 * Builds the project text from the inside out: savePatternLane packs step values into hex strings,
 * savePattern collects the lanes, and saveProjectText appends the patterns to the head that
 * projectTextHead leaves open. appendMember and appendElement place commas by looking at the last
 * character written. Lanes and patterns equal to their defaults are left out of the lists, which
 * works because reading starts from default objects. The head and the pattern texts come from
 * functions of their own, so the same text can also be put together from parts.
 */
#include "model/ProjectTextWriter.h"

#include "model/TriggerOptionNames.h"
#include "model/json/Write.h"

#include <array>
#include <cstdint>

namespace cpn {

namespace {

void appendHex(std::string& text, uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Highest digit first, and bits above the requested digits are lost: 100 in two digits is 64,
    // and 300 is 2C.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text.push_back(kDigits[(value >> shift) & 0xF]);
}

// A stray option value must not read past its two names.
template <typename Option>
std::string optionName(const std::array<const char*, 2>& names, Option value)
{
    const size_t index = size_t(value);
    return json::quote(names[index < names.size() ? index : 0]);
}

const char* boolean(bool value)
{
    return value ? "true" : "false";
}

// The separators follow from the text so far: none right after the opening brace or bracket.
void appendMember(std::string& text, const char* key, const std::string& value)
{
    if (text.back() != '{')
        text += ',';
    text += '"';
    text += key;
    text += "\":";
    // value goes in as it stands: strings must arrive quoted, and a lone opening bracket leaves a
    // list open.
    text += value;
}

// array may be a longer text that ends inside an open list, as saveProjectText passes; it must not
// be empty, since its last character is read.
void appendElement(std::string& array, const std::string& element)
{
    if (array.back() != '[')
        array += ',';
    array += element;
}

std::string optionsText(const Project& project)
{
    std::string text = "{";
    appendMember(text, "triggerMode", optionName(kTriggerModeNames, project.triggerMode));
    appendMember(text, "patternStart", optionName(kPatternStartNames, project.patternStart));
    appendMember(text, "noteLength", optionName(kNoteLengthNames, project.noteLength));
    appendMember(text, "midiChannel", std::to_string(project.midiChannel));
    appendMember(text, "captureFrom", std::to_string(project.captureFrom));
    appendMember(text, "captureTo", std::to_string(project.captureTo));
    appendMember(text, "passThrough", boolean(project.passThrough));
    appendMember(text, "noteStartLookup", boolean(project.noteStartLookup));
    return text + '}';
}

std::string kitLaneText(const Lane& lane)
{
    std::string text = "{";
    appendMember(text, "note", std::to_string(lane.note));
    appendMember(text, "name", json::quote(lane.name));
    appendMember(text, "shiftMs", json::number(lane.shiftMs));
    return text + '}';
}

} // namespace

std::string savePatternLane(int index, const PatternLane& lane)
{
    uint64_t onMask = 0;
    std::string velocity, ramp, probability, repeats, stretch;
    velocity.reserve(2 * kMaxSteps);
    ramp.reserve(4 * kMaxSteps);
    probability.reserve(2 * kMaxSteps);
    repeats.reserve(kMaxSteps);
    stretch.reserve(2 * kMaxSteps);
    // All 64 steps are written whatever the length, so steps beyond the lane's end are not lost.
    for (int i = 0; i < kMaxSteps; ++i) {
        const Step& step = lane.steps[i];
        // Any value other than 1 is written as off, the same rule spanOf follows.
        if (step.on == 1)
            onMask |= uint64_t(1) << i;
        appendHex(velocity, step.velocity, 2);
        appendHex(ramp, step.rampStart, 2);
        appendHex(ramp, step.rampEnd, 2);
        appendHex(probability, step.probability, 2);
        // One digit per step: only the low four bits fit, so 15 is the highest count that
        // survives.
        appendHex(repeats, step.repeats & 0xF, 1);
        appendHex(stretch, step.stretch, 2);
    }
    std::string on;
    // Step i sits at bit i, so steps 0, 4, 8 and 12 give 0000000000001111.
    appendHex(on, onMask, 16);

    std::string text = "{";
    appendMember(text, "id", std::to_string(index));
    appendMember(text, "len", std::to_string(lane.length));
    appendMember(text, "speed", std::to_string(int(lane.speed)));
    appendMember(text, "dir", std::to_string(int(lane.direction)));
    appendMember(text, "on", json::quote(on));
    appendMember(text, "vel", json::quote(velocity));
    appendMember(text, "ramp", json::quote(ramp));
    appendMember(text, "prob", json::quote(probability));
    appendMember(text, "rep", json::quote(repeats));
    appendMember(text, "str", json::quote(stretch));
    return text + '}';
}

std::string savePattern(int index, const Pattern& pattern)
{
    static const PatternLane kDefaultLane;
    std::string lanes = "[";
    // Skipped lanes leave gaps, so the written id is what keeps a lane's place: with only lanes 0
    // and 3 changed, the list holds ids 0 and 3.
    for (int i = 0; i < kNumLanes; ++i)
        if (pattern.lanes[i] != kDefaultLane)
            appendElement(lanes, savePatternLane(i, pattern.lanes[i]));
    lanes += ']';

    std::string text = "{";
    appendMember(text, "id", std::to_string(index));
    appendMember(text, "name", json::quote(pattern.name));
    appendMember(text, "next", std::to_string(pattern.next));
    appendMember(text, "master", std::to_string(pattern.master));
    appendMember(text, "lanes", lanes);
    return text + '}';
}

std::string projectPatternText(int index, const Pattern& pattern)
{
    // An empty result means the pattern is all default, and the caller must then add no element,
    // not even a comma.
    static const Pattern kDefaultPattern;
    return pattern == kDefaultPattern ? std::string() : savePattern(index, pattern);
}

std::string projectTextHead(const Project& project)
{
    std::string lanes = "[";
    for (const Lane& lane : project.lanes)
        appendElement(lanes, kitLaneText(lane));
    lanes += ']';

    std::string text = "{";
    appendMember(text, "version", "1");
    appendMember(text, "visibleLanes", std::to_string(project.visibleLanes));
    appendMember(text, "shownPattern", std::to_string(project.shownPattern));
    appendMember(text, "swing", std::to_string(project.swing));
    appendMember(text, "muted", std::to_string(project.muted));
    appendMember(text, "soloed", std::to_string(project.soloed));
    appendMember(text, "options", optionsText(project));
    appendMember(text, "lanes", lanes);
    // Has to stay last: the value is only the opening bracket, so pattern texts can follow
    // directly and the tail closes the list.
    appendMember(text, "patterns", "[");
    return text;
}

std::string saveProjectText(const Project& project)
{
    std::string text = projectTextHead(project);
    for (size_t i = 0; i < project.patterns.size(); ++i) {
        const std::string pattern = projectPatternText(int(i), project.patterns[i]);
        if (!pattern.empty())
            appendElement(text, pattern);
    }
    text += kProjectTextTail;
    return text;
}

} // namespace cpn
