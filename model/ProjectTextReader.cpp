/*
 * Turns a parsed JSON tree into a Project and refuses the whole text when a required member is
 * missing, mistyped or out of range. readProjectText parses the text and hands the root to
 * readProject, which picks the reader for the layout. The current layout goes through options, kit
 * lanes and patterns, with loadPattern and loadPatternLane doing the inner levels. They write
 * straight into the object they are given, so a failure can leave it half filled; readProjectText
 * shields its caller by reading into a local Project.
 */
#include "model/ProjectTextReader.h"

#include "model/IndexedElements.h"
#include "model/OldProjectTextReader.h"
#include "model/StepTextFields.h"
#include "model/TextFieldReaders.h"
#include "model/TriggerOptionNames.h"
#include "model/json/FirstMembers.h"
#include "model/json/Parse.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

namespace cpn {

namespace {

// The members of a pattern lane text; "id" is the caller's.
enum LaneKey : size_t { kLen, kSpeed, kDir, kOn, kVel, kRamp, kLev, kProb, kRep, kStr, kLaneKeyCount };
// Must stay in the order of LaneKey, whose values index the array that firstMembers returns.
constexpr std::array<std::string_view, kLaneKeyCount> kLaneKeys
    = {"len", "speed", "dir", "on", "vel", "ramp", "lev", "prob", "rep", "str"};

// The position of the name becomes the enum value: "latch" in kTriggerModeNames yields Option(1).
// An unknown name fails and leaves out as it was.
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
    // This member may be absent, and then project keeps the value it came with; when present it
    // must be a boolean.
    return !options.find("noteStartLookup") || getBool(options, "noteStartLookup", project.noteStartLookup);
}

bool readKitLane(const json::Value& value, Lane& lane)
{
    // Not read with getInt, which would refuse a fraction: -12.5 passes here, while 1000.5 is too
    // far.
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
    // Exactly kNumLanes kit lanes are required, since position picks the lane and the loop below
    // has no bound check. Patterns may be fewer.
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

} // namespace

bool readProject(const json::Value& value, Project& project)
{
    if (value.type() != json::Type::Object)
        return false;
    // Presence decides, not the value: a "version" of 2 is refused by the current reader, never
    // tried as the older layout.
    return value.find("version") ? readCurrentProject(value, project) : readOldProject(value, project);
}

bool readProjectText(std::string_view text, Project& project)
{
    json::Tree tree;
    // Starts from defaults, so what the text may leave out does not carry over from the project
    // being replaced.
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
    // A member not found is null and makes its reader fail, so every key is required except that
    // "ramp" or "lev" alone will do.
    const auto members = json::firstMembers(value, kLaneKeys);
    // Covers all stored steps, not just the first lane.length, so each string needs an item for
    // every one.
    const std::span<Step> steps(lane.steps);
    int32_t speed = 0;
    int32_t direction = 0;
    uint64_t on = 0;
    // Velocities must come before the ramps, because readLevelRamps computes from step.velocity.
    if (!readInt(members[kLen], 1, kMaxSteps, lane.length) || !readInt(members[kSpeed], 0, 7, speed)
        || !readInt(members[kDir], 0, 2, direction) || !readHex64(members[kOn], on)
        || !readVelocities(members[kVel], steps)
        || !(members[kRamp] ? readRampBytes(members[kRamp], steps) : readLevelRamps(members[kLev], steps))
        || !readProbabilities(members[kProb], steps) || !readRepeats(members[kRep], steps)
        || !readStretches(members[kStr], steps, uint32_t(kMaxSteps)))
        return false;
    lane.speed = Speed(speed);
    lane.direction = Direction(direction);
    storeOnFlags(on, steps);
    return true;
}

} // namespace cpn
