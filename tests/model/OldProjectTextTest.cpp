/*
 * Feeds hand-built JSON in an older project layout through the readers and compares the outcome
 * with today's Project values. The builders nest: a lane text goes into a pattern text and that
 * into a project text, and a case then sets or erases single members of an otherwise accepted
 * text. One table pairs accepted texts with the change they make to a default Project, the other
 * lists texts whose reading must fail. The tests at the end call the pattern and lane loaders
 * directly, to see results that a whole-project read would renumber or drop.
 */
#include "model/OldProjectTextReader.h"
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/json/Parse.h"
#include "tests/model/FirstMemberCheck.h"
#include "tests/model/NamedCase.h"
#include "tests/model/ObjectText.h"
#include "tests/model/ReadProjectText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace cpn {
namespace {

using testing_support::ObjectText;
using testing_support::quoted;
using testing_support::readText;
using testing_support::repeated;

// Joins raw JSON texts into an array and goes through the items the given number of times, so
// list({"0"}, 3) gives [0,0,0]. Items go in as they are: a string needs quoted() first.
std::string list(std::initializer_list<std::string> items, int times = 1)
{
    std::string out = "[";
    for (int i = 0; i < times; ++i)
        for (const std::string& item : items)
            out += (out.size() > 1 ? "," : "") + item;
    return out + "]";
}

// An older project text that reads as the default project.
ObjectText oldProject()
{
    std::string notes = "[";
    // Gives 36 to 51, the default notes of the sixteen kit lanes.
    for (int i = 0; i < kNumLanes; ++i)
        notes += (i ? "," : "") + std::to_string(36 + i);
    ObjectText project;
    // Pattern numbers in this layout lie 12 below today's, so 48 reads as the default shownPattern
    // of 60.
    project.set("currentPattern", "48").set("numOfLanes", "6").set("swing", "0").set("soloed", "0").set("muted", "0");
    project.set("notes", notes + "]");
    project.set("laneNames", R"(["Kick","Snare","Clap","CH","OH","Tom","","","","","","","","","",""])");
    project.set("shifts", list({"0"}, kNumLanes));
    // The name must be present, yet the Defaults case expects a plain default Project, so "Old
    // kit" leaves no trace in the result.
    return project.set("patterns", "[]").set("name", quoted("Old kit"));
}

// Leaves out the optional next, which then reads as the default -1.
ObjectText oldPattern(int id)
{
    ObjectText pattern;
    return pattern.set("id", std::to_string(id)).set("name", quoted("P")).set("lanes", "[]");
}

// Sixteen steps at their default values in hex: 7F is velocity 127 and 64 is probability 100, with
// two digits a step, while rep has one digit a step. The optional lev and str are absent until a
// case sets them.
ObjectText oldLane(int id)
{
    ObjectText lane;
    lane.set("id", std::to_string(id)).set("len", "16").set("on", "0").set("vel", quoted(repeated("7F", 16)));
    return lane.set("prob", quoted(repeated("64", 16))).set("rep", quoted(repeated("1", 16)));
}

std::string withPatterns(std::initializer_list<std::string> patterns)
{
    return oldProject().set("patterns", list(patterns)).text();
}

// The pattern has id 0, so the lane ends up in patterns[12] of the project read.
std::string withLane(const ObjectText& lane)
{
    return withPatterns({oldPattern(0).set("lanes", list({lane.text()})).text()});
}

struct OldCase : testing_support::NamedCase {
    std::string text;
    // Runs on a default Project and must make every change the text causes, including the name "P"
    // that oldPattern() gives each pattern that is kept.
    std::function<void(Project&)> expectedChange;
};

class OlderText : public testing::TestWithParam<OldCase> {};

TEST_P(OlderText, ReadsConverted)
{
    const std::optional<Project> read = readText(GetParam().text);
    ASSERT_TRUE(read) << GetParam().text;
    Project expected;
    GetParam().expectedChange(expected);
    EXPECT_EQ(*read, expected);
    // What the older reader accepts must read back from today's text.
    EXPECT_EQ(readText(saveProjectText(*read)), *read);
}

// Covers the sixteen steps an older lane describes; steps 16 to 63 stay off.
void steps0To15On(PatternLane& lane)
{
    for (int i = 0; i < 16; ++i)
        lane.steps[i].on = 1;
}

// Pattern numbers move up by 12: shown pattern 0 becomes 12, while 120 would give 132 and is
// capped at 127. Capture notes move the same way, so 48 to 71 becomes the default 60 to 83, and a
// start above the end is kept. Of the masks the low 16 bits remain: 65537 is 0x10001 and reads as
// 1.
INSTANTIATE_TEST_SUITE_P(ProjectText, OlderText,
    testing::Values(OldCase{"Defaults", oldProject().text(), [](Project&) {}},
        OldCase{"ShownPatternRenumbered", oldProject().set("currentPattern", "0").text(),
            [](Project& p) { p.shownPattern = 12; }},
        OldCase{"ShownPatternCapped", oldProject().set("currentPattern", "120").text(),
            [](Project& p) { p.shownPattern = 127; }},
        OldCase{"KitFields",
            oldProject().set("numOfLanes", "16").set("swing", "100").set("laneNames", list({quoted("\\u00e9x")}, 16)).text(),
            [](Project& p) {
                // The JSON escape for U+00E9 is read into its two UTF-8 bytes, C3 A9, followed by
                // the plain x.
                p.visibleLanes = 16, p.swing = 100;
                for (Lane& lane : p.lanes)
                    lane.name = "\xC3\xA9x";
            }},
        OldCase{"MasksKeepLow16Bits", oldProject().set("soloed", "65537").set("muted", "4294967295").text(),
            [](Project& p) { p.soloed = 1, p.muted = 0xFFFF; }},
        OldCase{"CaptureRangeRenumbered", oldProject().set("captureFrom", "48").set("captureTo", "71").text(),
            [](Project&) {}},
        OldCase{"CaptureRangeCappedNotCompared", oldProject().set("captureFrom", "127").set("captureTo", "0").text(),
            [](Project& p) { p.captureFrom = 127, p.captureTo = 12; }},
        // Beyond 44,100 samples the shift is clamped to what today's reader accepts.
        OldCase{"ShiftsInSamples",
            oldProject()
                .set("shifts",
                    list({"441", "-882", "22050", "-44100", "50000", "-1000000", "1", "0", "0", "0", "0", "0", "0", "0",
                        "0", "0"}))
                .text(),
            [](Project& p) {
                // A shift in samples becomes milliseconds at 44,100 samples a second: 441 gives 10
                // and 1 gives 1000/44100. 50000 would be about 1134 ms and is clamped to 1000.
                const double ms[] = {10, -20, 500, -1000, 1000, -1000, 1000.0 / 44100};
                for (int i = 0; i < 7; ++i)
                    p.lanes[i].shiftMs = ms[i];
            }},
        OldCase{"PatternRenumbered", withPatterns({oldPattern(0).text()}), [](Project& p) { p.patterns[12].name = "P"; }},
        OldCase{"PatternAbove115Dropped", withPatterns({oldPattern(116).text(), oldPattern(127).text()}),
            [](Project&) {}},
        OldCase{"NextRenumbered",
            withPatterns({oldPattern(1).set("next", "115").text(), oldPattern(2).set("next", "116").text(),
                oldPattern(3).set("next", "-1").text(), oldPattern(4).set("next", "0").text()}),
            [](Project& p) {
                // A next of 115 becomes 127, the last pattern. 116 would pass it and becomes -1,
                // unlike the shown pattern, which is capped. -1 stays as it is, so it must not be
                // shifted to 11.
                const int next[] = {127, -1, -1, 12};
                for (int i = 0; i < 4; ++i)
                    p.patterns[13 + i].name = "P", p.patterns[13 + i].next = next[i];
            }},
        OldCase{"LaterPatternReplacesEarlier",
            withPatterns({oldPattern(5).set("lanes", list({oldLane(0).text()})).set("next", "1").text(),
                oldPattern(5).set("name", quoted("Second")).text()}),
            [](Project& p) { p.patterns[17].name = "Second"; }},
        OldCase{"PatternWithoutIdSkipped", withPatterns({oldPattern(0).erase("id").set("lanes", "7").text()}),
            [](Project&) {}},
        OldCase{"OtherKeysIgnored", withPatterns({oldPattern(0).set("master", "\"x\"").set("speed", "{}").text()}),
            [](Project& p) { p.patterns[12].name = "P"; }},
        OldCase{"LaneWithoutIdSkipped", withLane(oldLane(0).erase("id").set("len", "99")),
            [](Project& p) { p.patterns[12].name = "P"; }},
        OldCase{"LaneSteps",
            withLane(oldLane(3).set("len", "7").set("on", "65535").set("vel", quoted("00" + repeated("64", 15)))
                         .set("prob", quoted("01" + repeated("64", 15))).set("rep", quoted("8" + repeated("1", 15)))),
            [](Project& p) {
                Pattern& pattern = p.patterns[12];
                pattern.name = "P";
                // Lane ids are not renumbered: lane 3 stays lane 3 although its pattern moves from
                // 0 to 12.
                PatternLane& lane = pattern.lanes[3];
                lane.length = 7;
                steps0To15On(lane);
                for (int i = 0; i < 16; ++i)
                    lane.steps[i].velocity = i ? 100 : 0;
                // Probability 1 and repeat count 8 are the outermost values accepted; 00 and 9 are
                // in the refused table.
                lane.steps[0].probability = 1;
                lane.steps[0].repeats = 8;
            }},
        OldCase{"OnHigherBitsIgnored", withLane(oldLane(0).set("on", "4294967295")),
            [](Project& p) {
                p.patterns[12].name = "P";
                // All 32 bits are set, but the upper 16 have no step in an older lane and must not
                // turn on steps 16 to 31.
                steps0To15On(p.patterns[12].lanes[0]);
            }},
        OldCase{"LevelsAndStretch",
            withLane(oldLane(0).set("vel", quoted(repeated("64", 16))).set("lev", quoted("20" + repeated("14", 15)))
                         .set("str", quoted("10" + repeated("02", 15)))),
            [](Project& p) {
                p.patterns[12].name = "P";
                for (int i = 0; i < 16; ++i) {
                    Step& step = p.patterns[12].lanes[0].steps[i];
                    step.velocity = 100;
                    // The first hex digit of a lev byte chooses the ramp start and the second the
                    // ramp end: 0 stands for 127, 1 for 113, 2 for 128 and 4 for 0. So 20 gives
                    // 128 to 127 and 14 gives 113 to 0.
                    step.rampStart = i ? 113 : 128;
                    step.rampEnd = i ? 0 : 127;
                    // str is hex as well: 10 is 16, the highest stretch accepted here, and 02 is
                    // 2.
                    step.stretch = i ? 2 : 16;
                }
            }}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase : testing_support::NamedCase {
    std::string text;
};

class RefusedOlderText : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOlderText, Fails)
{
    EXPECT_FALSE(readText(GetParam().text)) << GetParam().text;
}

// Builds both the test name and the text from the key, so without("swing") is shown as
// swingMissing.
RefusedCase without(const std::string& key)
{
    return {key + "Missing", oldProject().erase(key).text()};
}

// Many values lie one step past an accepted one: 4294967296 needs 33 bits, 1000001 samples exceeds
// the million that ShiftsInSamples still clamps, and stretch 11 in hex is 17. A repeated lane id
// refuses the text, whereas a repeated pattern id lets the later pattern replace the earlier.
INSTANTIATE_TEST_SUITE_P(ProjectText, RefusedOlderText,
    testing::Values(without("currentPattern"), without("numOfLanes"), without("swing"), without("soloed"),
        without("muted"), without("notes"), without("laneNames"), without("shifts"), without("patterns"),
        without("name"),
        RefusedCase{"CurrentPatternAbove127", oldProject().set("currentPattern", "128").text()},
        RefusedCase{"NumOfLanes17", oldProject().set("numOfLanes", "17").text()},
        RefusedCase{"MaskAbove32Bits", oldProject().set("soloed", "4294967296").text()},
        RefusedCase{"NameNotString", oldProject().set("name", "1").text()},
        RefusedCase{"FifteenNotes", oldProject().set("notes", list({"1"}, 15)).text()},
        RefusedCase{"NoteAbove127", oldProject().set("notes", list({"128"}, 16)).text()},
        RefusedCase{"LaneNameNumber", oldProject().set("laneNames", list({"1"}, 16)).text()},
        RefusedCase{"FractionalShift", oldProject().set("shifts", list({"1.5"}, 16)).text()},
        RefusedCase{"ShiftBeyondAMillion", oldProject().set("shifts", list({"1000001"}, 16)).text()},
        RefusedCase{"CaptureFromWithoutCaptureTo", oldProject().set("captureFrom", "48").text()},
        RefusedCase{"CaptureToAbove127", oldProject().set("captureFrom", "48").set("captureTo", "128").text()},
        RefusedCase{"PatternElementNumber", oldProject().set("patterns", "[1]").text()},
        RefusedCase{"PatternIdAbove127", withPatterns({oldPattern(128).text()})},
        RefusedCase{"PatternNameMissing", withPatterns({oldPattern(0).erase("name").text()})},
        RefusedCase{"PatternLanesMissing", withPatterns({oldPattern(0).erase("lanes").text()})},
        RefusedCase{"NextAbove127", withPatterns({oldPattern(0).set("next", "128").text()})},
        RefusedCase{"LaneElementNumber", withPatterns({oldPattern(0).set("lanes", "[1]").text()})},
        RefusedCase{"LaneIdTwice",
            withPatterns({oldPattern(0).set("lanes", list({oldLane(2).text(), oldLane(2).text()})).text()})},
        RefusedCase{"LaneIdAbove15", withLane(oldLane(16))},
        RefusedCase{"LaneLen17", withLane(oldLane(0).set("len", "17"))},
        RefusedCase{"LaneOnAbove32Bits", withLane(oldLane(0).set("on", "4294967296"))},
        RefusedCase{"LaneVelMissing", withLane(oldLane(0).erase("vel"))},
        RefusedCase{"LaneVelOf64Steps", withLane(oldLane(0).set("vel", quoted(repeated("7F", 64))))},
        RefusedCase{"LaneProbZero", withLane(oldLane(0).set("prob", quoted(repeated("00", 16))))},
        RefusedCase{"LaneRep9", withLane(oldLane(0).set("rep", quoted(repeated("9", 16))))},
        RefusedCase{"LaneLevelCode5", withLane(oldLane(0).set("lev", quoted(repeated("05", 16))))},
        RefusedCase{"LaneLevelByte50", withLane(oldLane(0).set("lev", quoted(repeated("50", 16))))},
        RefusedCase{"LaneStretch17", withLane(oldLane(0).set("str", quoted(repeated("11", 16))))},
        RefusedCase{"LaneStretchShort", withLane(oldLane(0).set("str", quoted(repeated("01", 15))))}),
    [](const auto& info) { return info.param.name; });

TEST(OlderPatternText, DataKeepsItsNumberAndLeavesOutMaster)
{
    json::Tree tree;
    ASSERT_TRUE(json::parse(oldPattern(116).set("next", "3").set("master", "9").text(), tree));
    Pattern pattern;
    int32_t number = 0;
    ASSERT_TRUE(loadOldPatternData(tree.root(), number, pattern));
    // The loader reports the number as written, without adding 12. A whole-project read drops
    // pattern 116, so this can be seen only by calling the loader directly. next is converted here
    // already, from 3 to 15.
    EXPECT_EQ(number, 116);
    EXPECT_EQ(pattern.name, "P");
    EXPECT_EQ(pattern.next, 15);
    EXPECT_EQ(pattern.master, 0);
}

TEST(OlderPatternText, LaneStartsFromADefaultLane)
{
    json::Tree tree;
    ASSERT_TRUE(json::parse(oldLane(0).set("len", "3").text(), tree));
    // The lane is dirtied first in fields that the older text has no members for. The loader must
    // reset them, or a reused lane would keep its speed, direction and step 40.
    PatternLane lane;
    lane.speed = Speed::Mul4;
    lane.direction = Direction::Reverse;
    lane.steps[40].on = 1;
    ASSERT_TRUE(loadOldLane(tree.root(), lane));
    PatternLane expected;
    expected.length = 3;
    EXPECT_EQ(lane, expected);
}

TEST(OlderPatternText, LaneTakesTheFirstOfDuplicateMembersInAnyOrder)
{
    const auto read = [](const std::string& text) -> std::optional<PatternLane> {
        json::Tree tree;
        PatternLane lane;
        if (!json::parse(text, tree) || !loadOldLane(tree.root(), lane))
            return std::nullopt;
        return lane;
    };
    ObjectText lane = oldLane(0);
    // Adds the optional lev and str and a nonzero on, so that the duplicate check covers them
    // along with the members oldLane() sets.
    lane.set("on", "5").set("lev", quoted("21" + repeated("22", 15))).set("str", quoted("03" + repeated("01", 15)));
    testing_support::expectFirstMemberCounts(lane, read);
}

} // namespace
} // namespace cpn
