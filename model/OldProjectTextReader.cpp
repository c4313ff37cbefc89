/*
 * Converts project, pattern and lane values of the older layout into today's structures. A project
 * reads its single members and the three kit arrays first, then its patterns through
 * loadOldPattern, which gets lanes from loadOldLane by way of readIndexed. Pattern numbers move up
 * by 12 on the way, and those that would pass 127 are clamped, cleared or dropped depending on
 * what holds them. A false result can leave the target partly filled.
 */
#include "model/OldProjectTextReader.h"

#include "model/IndexedElements.h"
#include "model/ProjectTextReader.h"
#include "model/StepTextFields.h"
#include "model/TextFieldReaders.h"
#include "model/json/FirstMembers.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace cpn {

namespace {

constexpr int32_t kOldSteps = 16;
constexpr int32_t kNumberOffset = 12;
// 128 - 1 - 12 = 115, the highest older number that still lands on a pattern.
constexpr int32_t kHighestPlacedNumber = kNumPatterns - 1 - kNumberOffset;
constexpr double kOldSampleRate = 44100;
constexpr double kMaxShiftSamples = 1000000;

// The members of an older pattern lane text; "id" is the caller's.
enum OldLaneKey : size_t { kLen, kOn, kVel, kProb, kRep, kLev, kStr, kOldLaneKeyCount };
constexpr std::array<std::string_view, kOldLaneKeyCount> kOldLaneKeys
    = {"len", "on", "vel", "prob", "rep", "lev", "str"};

// The shown pattern and the capture range need a number in range, so high ones are clamped: 48
// gives 60, while 115 and 120 both give 127.
int32_t renumbered(int32_t older)
{
    return std::min(older, kHighestPlacedNumber) + kNumberOffset;
}

// Unlike renumbered, a number without a place becomes -1 rather than some other pattern: 20 gives
// 32, 116 gives -1.
int32_t renumberedNext(int32_t older)
{
    return older >= 0 && older <= kHighestPlacedNumber ? older + kNumberOffset : -1;
}

// Clamped to what today's reader accepts, so that a converted project reads back from its own text.
double shiftMsFromSamples(double samples)
{
    // For example, 441 samples are 441 * 1000 / 44100 = 10 ms.
    return std::clamp(samples * 1000 / kOldSampleRate, -kMaxStoredShiftMs, kMaxStoredShiftMs);
}

const json::Value* kitArray(const json::Value& object, std::string_view key)
{
    // Requiring exactly 16 elements lets readKit advance three iterators together and test only
    // one for the end.
    const json::Value* member = memberOfType(object, key, json::Type::Array);
    return member && member->array().size() == size_t(kNumLanes) ? member : nullptr;
}

bool readKit(const json::Value& notes, const json::Value& names, const json::Value& shifts, Project& project)
{
    auto name = names.array().begin();
    auto shift = shifts.array().begin();
    size_t i = 0;
    for (const json::Value& noteValue : notes.array()) {
        const json::Value& nameValue = *name;
        double note = 0;
        double samples = 0;
        Lane& lane = project.lanes[i++];
        if (!integralNumber(noteValue, 0, 127, note) || !readName(nameValue, kMaxLaneNameBytes, lane.name)
            || !integralNumber(*shift, -kMaxShiftSamples, kMaxShiftSamples, samples))
            return false;
        lane.note = int32_t(note);
        lane.shiftMs = shiftMsFromSamples(samples);
        ++name;
        ++shift;
    }
    return true;
}

// The capture range is optional, but its upper end is required with its lower one.
bool readCaptureRange(const json::Value& value, Project& project)
{
    if (!value.find("captureFrom"))
        return true;
    int32_t from = 0;
    int32_t to = 0;
    if (!getInt(value, "captureFrom", 0, 127, from) || !getInt(value, "captureTo", 0, 127, to))
        return false;
    project.captureFrom = renumbered(from);
    project.captureTo = renumbered(to);
    return true;
}

// Older numbers may repeat: the later pattern replaces the earlier one.
bool readPatterns(const json::Value& patterns, Project& project)
{
    for (const json::Value& element : patterns.array()) {
        if (element.type() != json::Type::Object)
            return false;
        // An element without an id is passed over; a malformed one with an id fails the whole
        // project.
        if (element.find("id") && !loadOldPattern(element, project.patterns))
            return false;
    }
    return true;
}

} // namespace

bool readOldProject(const json::Value& value, Project& project)
{
    int32_t currentPattern = 0;
    uint32_t soloed = 0;
    uint32_t muted = 0;
    std::string name;
    const json::Value* notes = kitArray(value, "notes");
    const json::Value* names = kitArray(value, "laneNames");
    const json::Value* shifts = kitArray(value, "shifts");
    const json::Value* patterns = memberOfType(value, "patterns", json::Type::Array);
    if (!getInt(value, "currentPattern", 0, 127, currentPattern)
        || !getInt(value, "numOfLanes", 1, kNumLanes, project.visibleLanes)
        || !getInt(value, "swing", 0, 100, project.swing) || !getUint32(value, "soloed", soloed)
        || !getUint32(value, "muted", muted) || !notes || !names || !shifts || !patterns
        || !getString(value, "name", name) || !readCaptureRange(value, project))
        return false;
    // One bit per lane; bits above the 16 lanes are discarded instead of failing the read.
    project.soloed = soloed & 0xFFFF;
    project.muted = muted & 0xFFFF;
    project.shownPattern = renumbered(currentPattern);
    return readKit(*notes, *names, *shifts, project) && readPatterns(*patterns, project);
}

bool loadOldPattern(const json::Value& value, std::vector<Pattern>& patterns)
{
    Pattern pattern;
    int32_t number = 0;
    if (!loadOldPatternData(value, number, pattern))
        return false;
    // A number such as 120 is still read and checked in full, then dropped with success. The
    // vector must already hold kNumPatterns elements, since nothing is appended here.
    if (number <= kHighestPlacedNumber)
        patterns[size_t(number + kNumberOffset)] = std::move(pattern);
    return true;
}

bool loadOldPatternData(const json::Value& value, int32_t& number, Pattern& pattern)
{
    const json::Value* lanes = memberOfType(value, "lanes", json::Type::Array);
    if (!getInt(value, "id", 0, 127, number) || !getName(value, "name", kMaxPatternNameBytes, pattern.name)
        || !lanes)
        return false;
    // Absent keeps the default of -1; present but outside -1 to 127 fails.
    if (value.find("next")) {
        int32_t next = 0;
        if (!getInt(value, "next", -1, 127, next))
            return false;
        pattern.next = renumberedNext(next);
    }
    // Lanes the array does not name keep their defaults, and a repeated lane id fails.
    return readIndexed<kNumLanes>(*lanes, pattern.lanes, UnnamedElements::Skipped, loadOldLane);
}

bool loadOldLane(const json::Value& value, PatternLane& lane)
{
    // Clears what the lane held, because only the first 16 steps are read and the rest must be
    // defaults.
    lane = PatternLane{};
    const auto members = json::firstMembers(value, kOldLaneKeys);
    const std::span<Step> steps(lane.steps.data(), size_t(kOldSteps));
    uint32_t on = 0;
    // Levels and stretches may be absent and then keep the step defaults.
    if (!readInt(members[kLen], 1, kOldSteps, lane.length) || !readUint32(members[kOn], on)
        || !readVelocities(members[kVel], steps) || !readProbabilities(members[kProb], steps)
        || !readRepeats(members[kRep], steps) || (members[kLev] && !readLevelRamps(members[kLev], steps))
        || (members[kStr] && !readStretches(members[kStr], steps, uint32_t(kOldSteps))))
        return false;
    storeOnFlags(on, steps);
    return true;
}

} // namespace cpn
