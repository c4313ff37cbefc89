#include "model/ProjectTextReader.h"

#include "model/IndexedElements.h"
#include "model/OldProjectTextReader.h"
#include "model/StepTextFields.h"
#include "model/TextFieldReaders.h"
#include "model/TriggerOptionNames.h"
#include "model/json/Parse.h"

#include <array>
#include <cmath>
#include <string>

namespace cpn {

namespace {

template <typename Option>
bool getOption(const json::Value& object, std::string_view key, const std::array<const char*, 2>& names, Option& out)
{
    std::string text;
    if (!getString(object, key, text))
        return false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
            out = Option(i);
            return true;
        }
    }
    return false;
}

bool readOptions(const json::Value& options, Project& project)
{
    if (!getOption(options, "triggerMode", kTriggerModeNames, project.triggerMode)
        || !getOption(options, "patternStart", kPatternStartNames, project.patternStart)
        || !getOption(options, "noteLength", kNoteLengthNames, project.noteLength)
        || !getInt(options, "midiChannel", 1, 16, project.midiChannel)
        || !getInt(options, "captureFrom", 0, 127, project.captureFrom)
        || !getInt(options, "captureTo", 0, 127, project.captureTo)
        || !getBool(options, "passThrough", project.passThrough))
        return false;
    return !options.find("noteStartLookup") || getBool(options, "noteStartLookup", project.noteStartLookup);
}

bool readKitLane(const json::Value& value, Lane& lane)
{
    const json::Value* shift = value.find("shiftMs");
    if (!getInt(value, "note", 0, 127, lane.note) || !getName(value, "name", kMaxLaneNameBytes, lane.name)
        || !shift || shift->type() != json::Type::Number || std::abs(shift->number()) > kMaxStoredShiftMs)
        return false;
    lane.shiftMs = shift->number();
    return true;
}

bool readCurrentProject(const json::Value& value, Project& project)
{
    int32_t version = 0;
    const json::Value* options = memberOfType(value, "options", json::Type::Object);
    const json::Value* lanes = memberOfType(value, "lanes", json::Type::Array);
    const json::Value* patterns = memberOfType(value, "patterns", json::Type::Array);
    if (!getInt(value, "version", 1, 1, version) || !options || !lanes || !patterns || !readOptions(*options, project)
        || lanes->array().size() != size_t(kNumLanes) || patterns->array().size() > size_t(kNumPatterns))
        return false;
    size_t lane = 0;
    for (const json::Value& element : lanes->array())
        if (!readKitLane(element, project.lanes[lane++]))
            return false;
    return readIndexed<kNumPatterns>(*patterns, project.patterns, UnnamedElements::Refused, loadPattern)
        && getInt(value, "visibleLanes", 1, kNumLanes, project.visibleLanes)
        && getInt(value, "shownPattern", 0, kNumPatterns - 1, project.shownPattern)
        && getInt(value, "swing", 0, 100, project.swing) && getMask(value, "muted", project.muted)
        && getMask(value, "soloed", project.soloed);
}

bool storeRampBytes(Step& step, uint32_t rampItem)
{
    const uint32_t start = rampItem >> 8;
    const uint32_t end = rampItem & 0xFF;
    if (start > 128 || end > 128)
        return false;
    step.rampStart = uint8_t(start);
    step.rampEnd = uint8_t(end);
    return true;
}

} // namespace

bool readProject(const json::Value& value, Project& project)
{
    if (value.type() != json::Type::Object)
        return false;
    return value.find("version") ? readCurrentProject(value, project) : readOldProject(value, project);
}

bool readProjectText(std::string_view text, Project& project)
{
    json::Tree tree;
    Project read;
    if (!json::parse(text, tree) || !readProject(tree.root(), read))
        return false;
    project = std::move(read);
    return true;
}

bool loadPattern(const json::Value& value, Pattern& pattern)
{
    const json::Value* lanes = memberOfType(value, "lanes", json::Type::Array);
    return getName(value, "name", kMaxPatternNameBytes, pattern.name)
        && getInt(value, "next", -1, kNumPatterns - 1, pattern.next)
        && getInt(value, "master", 0, kMaxSteps, pattern.master) && lanes && lanes->array().size() <= size_t(kNumLanes)
        && readIndexed<kNumLanes>(*lanes, pattern.lanes, UnnamedElements::Refused, loadPatternLane);
}

// A present "ramp" is read, never falling back to "lev".
bool loadPatternLane(const json::Value& value, PatternLane& lane)
{
    const bool withRamp = value.find("ramp") != nullptr;
    int32_t speed = 0;
    int32_t direction = 0;
    uint64_t on = 0;
    HexItems velocities{}, ramps{}, probabilities{}, repeats{}, stretches{};
    if (!getInt(value, "len", 1, kMaxSteps, lane.length) || !getInt(value, "speed", 0, 7, speed)
        || !getInt(value, "dir", 0, 2, direction) || !getHex64(value, "on", on)
        || !getHexArray(value, "vel", 2, kMaxSteps, velocities)
        || !(withRamp ? getHexArray(value, "ramp", 4, kMaxSteps, ramps)
                      : getHexArray(value, "lev", 2, kMaxSteps, ramps))
        || !getHexArray(value, "prob", 2, kMaxSteps, probabilities)
        || !getHexArray(value, "rep", 1, kMaxSteps, repeats) || !getHexArray(value, "str", 2, kMaxSteps, stretches))
        return false;
    lane.speed = Speed(speed);
    lane.direction = Direction(direction);
    for (size_t i = 0; i < size_t(kMaxSteps); ++i) {
        Step& step = lane.steps[i];
        step.on = uint8_t((on >> i) & 1);
        if (!storeStepValues(step, velocities[i], probabilities[i], repeats[i], stretches[i], kMaxSteps)
            || !(withRamp ? storeRampBytes(step, ramps[i]) : storeLevelRamps(step, ramps[i])))
            return false;
    }
    return true;
}

} // namespace cpn
