/*
 * Checks today's project text from both sides: the exact text the writer produces, and what the
 * reader accepts, converts or refuses. Round trips tie the two together, while tables of mutations
 * replace one spot in a freshly written text and expect either failure or one known change. Lanes
 * are also tested on their own, from an object whose members can be swapped singly, because their
 * hex strings have many limits. Later tests cover duplicate members, spaced-out layout and reading
 * by Python's json module.
 */
#include "model/ProjectTextReader.h"
#include "model/ProjectTextWriter.h"
#include "model/json/Parse.h"
#include "tests/model/FirstMemberCheck.h"
#include "tests/model/FullProject.h"
#include "tests/model/NamedCase.h"
#include "tests/model/ObjectText.h"
#include "tests/model/ReadProjectText.h"
#include "tests/model/PythonCheck.h"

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

// Gives nullopt both for text that does not parse and for a lane the loader refuses. The lane
// needs no id here; a lane inside a project does.
std::optional<PatternLane> readLane(const std::string& text)
{
    json::Tree tree;
    PatternLane lane;
    if (!json::parse(text, tree) || !loadPatternLane(tree.root(), lane))
        return std::nullopt;
    return lane;
}

// Replaces the first occurrence only. When the text to replace is absent the test is marked as
// failed, since a mutation that changes nothing would prove nothing. EXPECT_NE is used because the
// ASSERT macros return without a value and cannot stand in a function that returns a string.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(ProjectText, DefaultProjectIsWrittenInFullWithoutPatterns)
{
    const char* names[] = {"Kick", "Snare", "Clap", "CH", "OH", "Tom"};
    std::string lanes;
    // Notes run from 36 to 51, and lanes after the sixth have an empty name. All sixteen are
    // written although visibleLanes is 6.
    for (int i = 0; i < kNumLanes; ++i)
        lanes += std::string(i ? "," : "") + R"({"note":)" + std::to_string(36 + i) + R"(,"name":")"
            + (i < 6 ? names[i] : "") + R"(","shiftMs":0})";
    const std::string text = saveProjectText(Project{});
    EXPECT_EQ(text,
        R"({"version":1,"visibleLanes":6,"shownPattern":60,"swing":0,"muted":0,"soloed":0,"options":{"triggerMode":"gate","patternStart":"bar","noteLength":"hold","midiChannel":10,"captureFrom":60,"captureTo":83,"passThrough":true,"noteStartLookup":true},"lanes":[)"
            + lanes + R"(],"patterns":[]})");
    EXPECT_EQ(readText(text), Project{});
}

// The same opening text is looked for with each seed, so fullProject() must keep those leading
// values independent of the seed. muted 42405 is 0xA5A5, a mix of set and clear bits, and the
// capture range runs downwards from 90 to 70.
TEST(ProjectText, EveryFieldAwayFromDefaultRoundTripsByteIdentical)
{
    for (const uint64_t seed : {1, 2, 3}) {
        const Project project = testing_support::fullProject(seed);
        const std::string text = saveProjectText(project);
        EXPECT_NE(text.find(
                      R"({"version":1,"visibleLanes":11,"shownPattern":7,"swing":42,"muted":42405,"soloed":65535,"options":{"triggerMode":"latch","patternStart":"trigger","noteLength":"short","midiChannel":3,"captureFrom":90,"captureTo":70,"passThrough":false,"noteStartLookup":false},"lanes":[{"note":1,)"),
            std::string::npos);
        const std::optional<Project> read = readText(text);
        ASSERT_TRUE(read) << seed;
        EXPECT_EQ(*read, project);
        // Comparing the texts as well as the projects shows that a second save changes no byte.
        EXPECT_EQ(saveProjectText(*read), text);
    }
}

TEST(ProjectText, PatternLaneText)
{
    PatternLane lane;
    lane.length = 5;
    lane.speed = Speed::Mul4;
    lane.direction = Direction::PingPong;
    // In order: on, velocity 100, probability 7, repeats 8, ramp from 0 to 128, stretch 64. In the
    // text these become vel 64, prob 07, rep 8, ramp 0080 and str 40, all in hex.
    lane.steps[0] = {1, 100, 7, 8, 0, 128, 64};
    // Step 63 is the highest bit of on and step 0 the lowest, which gives 8000000000000001.
    lane.steps[63].on = 1;
    // Only an on value of 1 may set a bit. If 2 counted as on, the text would start with C instead
    // of 8.
    lane.steps[62].on = 2;
    const std::string text = savePatternLane(3, lane);
    EXPECT_EQ(text,
        R"({"id":3,"len":5,"speed":7,"dir":2,"on":"8000000000000001","vel":"64)" + repeated("7F", 63)
            + R"(","ramp":"0080)" + repeated("8080", 63) + R"(","prob":"07)" + repeated("64", 63) + R"(","rep":"8)"
            + repeated("1", 63) + R"(","str":"40)" + repeated("01", 63) + R"("})");
    // The text recorded step 62 as off, so the original must be brought in line before it can
    // equal the lane read back.
    lane.steps[62].on = 0;
    EXPECT_EQ(readLane(text), lane);
}

TEST(ProjectText, LeavesOutDefaultPatternsAndLanes)
{
    Project project;
    project.patterns[60].name = "X";
    // One changed velocity is enough for the lane to be written, even on a step that is off and
    // lies beyond the default length of 16. Pattern 60 differs only in its name and so gets an
    // empty lanes array.
    project.patterns[9].lanes[2].steps[40].velocity = 1;
    const std::string text = saveProjectText(project);
    const std::string lane = savePatternLane(2, project.patterns[9].lanes[2]);
    EXPECT_NE(text.find(R"(,"patterns":[{"id":9,"name":"","next":-1,"master":0,"lanes":[)" + lane
                  + R"(]},{"id":60,"name":"X","next":-1,"master":0,"lanes":[]}]})"),
        std::string::npos);
    EXPECT_EQ(readText(text), project);
}

// Pins the exact number form: 10 is written as 1e+01 and 12.5 as it stands. The reader must accept
// the exponent form, or a saved shift of 10 could not be loaded again.
TEST(ProjectText, TimingShiftsUseTheShortestNumberText)
{
    Project project;
    project.lanes[4].shiftMs = 10;
    project.lanes[5].shiftMs = 12.5;
    const std::string text = saveProjectText(project);
    EXPECT_NE(text.find(R"({"note":40,"name":"OH","shiftMs":1e+01},{"note":41,"name":"Tom","shiftMs":12.5})"),
        std::string::npos);
    EXPECT_EQ(readText(text), project);
}

// A stray option value must neither read past the two names nor produce a text that its own reader refuses.
TEST(ProjectText, StrayOptionValuesWriteTheFirstName)
{
    Project project;
    project.triggerMode = TriggerMode(2);
    project.patternStart = PatternStart(7);
    project.noteLength = NoteLength(255);
    const std::string text = saveProjectText(project);
    EXPECT_NE(text.find(R"("triggerMode":"gate","patternStart":"bar","noteLength":"hold")"), std::string::npos);
    // The first names are also the defaults, so the text reads back as a default project and not
    // as the one with stray values.
    EXPECT_EQ(readText(text), Project{});
}

TEST(ProjectText, PatternAndLaneCountsAndIds)
{
    Project project;
    // A name makes each pattern differ from the default, so none is left out and the text holds
    // the largest possible set of patterns.
    for (Pattern& pattern : project.patterns)
        pattern.name = "p";
    const std::string all = saveProjectText(project);
    EXPECT_TRUE(readText(all));
    // One more element repeats id 0, so the array then exceeds both the number of patterns and the
    // set of free ids.
    EXPECT_FALSE(readText(replacedOnce(all, R"("patterns":[)", R"("patterns":[{"id":0,"name":"q","next":-1,"master":0,"lanes":[]},)")));

    PatternLane lane;
    lane.length = 3;
    std::string lanes;
    for (int i = 0; i < kNumLanes; ++i)
        lanes += (i ? "," : "") + savePatternLane(i, lane);
    // The pattern has no id: loadPattern() accepts that, while a whole project refuses such a
    // pattern, as PatternWithoutId shows.
    const std::string pattern = R"({"name":"","next":-1,"master":0,"lanes":[)" + lanes + "]}";
    const auto readPattern = [](const std::string& text) {
        json::Tree tree;
        Pattern read;
        return json::parse(text, tree) && loadPattern(tree.root(), read);
    };
    EXPECT_TRUE(readPattern(pattern));
    // The first "]}" is the end of the pattern, because a lane text contains no array. The lane
    // added there is the seventeenth and repeats id 15.
    EXPECT_FALSE(readPattern(replacedOnce(pattern, "]}", "," + savePatternLane(15, lane) + "]}")));
}

// Each case changes one spot of a valid project text.
struct Mutation : testing_support::NamedCase {
    // Must occur in the text saved from mutationBase(); where it occurs more than once, the first
    // place is changed.
    std::string from;
    std::string to;
};

Project mutationBase()
{
    Project project;
    // An absent noteStartLookup reads as true, so the base holds false; otherwise dropping the
    // member would make no visible difference.
    project.noteStartLookup = false;
    // Without a pattern and lane that differ from the default, the text would have neither, and
    // the mutations of pattern 61 and lane 1 would find nothing to replace.
    project.patterns[61].lanes[1].steps[0] = {1, 100, 50, 2, 0, 128, 3};
    return project;
}

class RefusedProjectText : public testing::TestWithParam<Mutation> {};

TEST_P(RefusedProjectText, Fails)
{
    const std::string base = saveProjectText(mutationBase());
    // The unchanged text must be readable, so that a failure afterwards comes from the mutation
    // alone.
    ASSERT_TRUE(readText(base));
    EXPECT_FALSE(readText(replacedOnce(base, GetParam().from, GetParam().to)));
}

const std::string kFirstKitLane = R"({"note":36,"name":"Kick","shiftMs":0})";
// Ends inside the open lanes array, so text appended to it becomes the pattern's first lane. It
// must match the writer's output exactly, member order included.
const std::string kPattern61 = R"({"id":61,"name":"","next":-1,"master":0,"lanes":[)";

// Replacements keep the brackets balanced, so that the reader and not the JSON syntax is put to
// the test. PatternLanesNotArray, for example, gives lanes an object and lets an extra member x
// take over the rest of the old array. Renaming a key, as in optionz, counts as leaving the member
// out, since unknown members are ignored. The muted mask has a strict limit here: 65536 is refused
// and not cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(ProjectText, RefusedProjectText,
    testing::Values(Mutation{"VersionTwo", R"("version":1)", R"("version":2)"},
        Mutation{"VersionString", R"("version":1)", R"("version":"1")"},
        Mutation{"VersionFraction", R"("version":1)", R"("version":1.5)"},
        Mutation{"NotAnObject", saveProjectText(mutationBase()), "[1]"},
        Mutation{"FifteenKitLanes", kFirstKitLane + ",", ""},
        Mutation{"SeventeenKitLanes", kFirstKitLane, kFirstKitLane + "," + kFirstKitLane},
        Mutation{"KitLaneNotObject", kFirstKitLane, "7"},
        Mutation{"KitNoteAbove127", R"("note":36)", R"("note":128)"},
        Mutation{"KitNameMissing", R"("name":"Kick",)", ""},
        Mutation{"ShiftAbove1000", R"("Kick","shiftMs":0)", R"("Kick","shiftMs":1000.5)"},
        Mutation{"ShiftString", R"("Kick","shiftMs":0)", R"("Kick","shiftMs":"0")"},
        Mutation{"PatternIdTwice", kPattern61, R"({"id":61,"name":"","next":-1,"master":0,"lanes":[]},)" + kPattern61},
        Mutation{"PatternIdAbove127", R"({"id":61,)", R"({"id":128,)"},
        Mutation{"PatternWithoutId", R"({"id":61,)", "{"},
        Mutation{"PatternNotObject", kPattern61, "[1],{\"lanes\":["},
        Mutation{"PatternNameMissing", R"({"id":61,"name":"",)", R"({"id":61,)"},
        Mutation{"NextBelowMinus1", R"("next":-1)", R"("next":-2)"},
        Mutation{"NextAbove127", R"("next":-1)", R"("next":128)"},
        Mutation{"MasterAbove64", R"("master":0)", R"("master":65)"},
        Mutation{"PatternLanesNotArray", kPattern61, R"({"id":61,"name":"","next":-1,"master":0,"lanes":{},"x":[)"},
        Mutation{"LaneIdTwice", kPattern61 + R"({"id":1,)", kPattern61 + savePatternLane(1, PatternLane{}) + R"(,{"id":1,)"},
        Mutation{"LaneIdAbove15", kPattern61 + R"({"id":1,)", kPattern61 + R"({"id":16,)"},
        Mutation{"LaneWithoutId", kPattern61 + R"({"id":1,)", kPattern61 + "{"},
        Mutation{"TriggerModeCapital", R"("gate")", R"("Gate")"},
        Mutation{"PatternStartUnknown", R"("bar")", R"("bars")"},
        Mutation{"NoteLengthNumber", R"("hold")", "0"},
        Mutation{"NoteStartLookupNumber", R"("noteStartLookup":false)", R"("noteStartLookup":0)"},
        Mutation{"PassThroughNumber", R"("passThrough":true)", R"("passThrough":1)"},
        Mutation{"PassThroughMissing", R"("passThrough":true,)", ""},
        Mutation{"MidiChannel0", R"("midiChannel":10)", R"("midiChannel":0)"},
        Mutation{"MidiChannel17", R"("midiChannel":10)", R"("midiChannel":17)"},
        Mutation{"CaptureFromAbove127", R"("captureFrom":60)", R"("captureFrom":128)"},
        Mutation{"CaptureToNegative", R"("captureTo":83)", R"("captureTo":-1)"},
        Mutation{"MutedAbove16Bits", R"("muted":0)", R"("muted":65536)"},
        Mutation{"SoloedNegative", R"("soloed":0)", R"("soloed":-1)"},
        Mutation{"VisibleLanes0", R"("visibleLanes":6)", R"("visibleLanes":0)"},
        Mutation{"VisibleLanes17", R"("visibleLanes":6)", R"("visibleLanes":17)"},
        Mutation{"ShownPatternAbove127", R"("shownPattern":60)", R"("shownPattern":128)"},
        Mutation{"SwingAbove100", R"("swing":0)", R"("swing":101)"},
        Mutation{"SwingFraction", R"("swing":0)", R"("swing":0.5)"},
        Mutation{"OptionsMissing", R"("options":{)", R"("optionz":{)"},
        Mutation{"OptionsNotObject", R"("options":{)", R"("options":[],"o":{)"},
        Mutation{"KitLanesMissing", R"("lanes":[{"note":36)", R"("lanez":[{"note":36)"},
        Mutation{"PatternsMissing", R"("patterns":[)", R"("patternz":[)"}),
    [](const auto& info) { return info.param.name; });

struct AcceptedMutation : testing_support::NamedCase {
    std::string from;
    std::string to;
    // Runs on a copy of mutationBase(), not on a default Project, and must describe the full
    // effect of the replacement.
    std::function<void(Project&)> expectedChange;
};

class AcceptedProjectText : public testing::TestWithParam<AcceptedMutation> {};

TEST_P(AcceptedProjectText, ReadsAsExpected)
{
    const Project base = mutationBase();
    const std::optional<Project> read = readText(replacedOnce(saveProjectText(base), GetParam().from, GetParam().to));
    ASSERT_TRUE(read);
    Project expected = base;
    GetParam().expectedChange(expected);
    EXPECT_EQ(*read, expected);
}

// Integers may be written in any form with a whole value: 6.0, 6e1 and 1.6e1 read as 6, 60 and 16,
// while the refused table has 0.5 for swing. A kit lane name is cut to twelve bytes instead of
// being refused, so the long one ends at "A kit lane n".
INSTANTIATE_TEST_SUITE_P(ProjectText, AcceptedProjectText,
    testing::Values(
        AcceptedMutation{"NoteStartLookupAbsentIsOn", R"(,"noteStartLookup":false)", "",
            [](Project& p) { p.noteStartLookup = true; }},
        AcceptedMutation{"CaptureRangeNotCompared", R"("captureFrom":60,"captureTo":83)",
            R"("captureFrom":90,"captureTo":70)", [](Project& p) { p.captureFrom = 90, p.captureTo = 70; }},
        AcceptedMutation{"IntegralNumberForms", R"("visibleLanes":6,"shownPattern":60,"swing":0)",
            R"("visibleLanes":6.0,"shownPattern":6e1,"swing":1.6e1)", [](Project& p) { p.swing = 16; }},
        AcceptedMutation{"FirstDuplicateWins", R"("swing":0)", R"("swing":5,"swing":7)",
            [](Project& p) { p.swing = 5; }},
        AcceptedMutation{"UnknownMembersIgnored", kPattern61 + R"({"id":1,)",
            R"({"x":{"y":[1]},"id":61,"name":"","next":-1,"master":0,"lanes":[{"z":null,"id":1,)",
            [](Project&) {}},
        AcceptedMutation{"FractionalShift", R"("Kick","shiftMs":0)", R"("Kick","shiftMs":-999.75)",
            [](Project& p) { p.lanes[0].shiftMs = -999.75; }},
        AcceptedMutation{"LongNamesCut", R"("name":"Kick")", R"("name":"A kit lane name far past twelve bytes")",
            [](Project& p) { p.lanes[0].name = "A kit lane n"; }}),
    [](const auto& info) { return info.param.name; });

// Spells out a default lane of 64 steps, without an id. on has one bit a step and thus 16 hex
// digits; vel, prob and str have two digits a step, ramp has four for start and end, and rep has
// one.
ObjectText defaultLaneObject()
{
    ObjectText lane;
    lane.set("len", "16").set("speed", "3").set("dir", "0").set("on", quoted(repeated("0", 16)));
    lane.set("vel", quoted(repeated("7F", 64))).set("ramp", quoted(repeated("8080", 64)));
    lane.set("prob", quoted(repeated("64", 64))).set("rep", quoted(repeated("1", 64)));
    return lane.set("str", quoted(repeated("01", 64)));
}

// A per-step string of the default lane with the first step's digits replaced.
std::string firstStep(const std::string& digits, const std::string& rest, int restCount)
{
    // The count must bring the string to exactly 64 steps: "80" and 63 times "7F" make 128 digits.
    // With another count the reader would refuse the length, and the value under test would not
    // matter.
    return quoted(digits + repeated(rest, restCount));
}

struct LaneChange : testing_support::NamedCase {
    std::string key;
    std::string raw; // empty: the member is dropped
};

class RefusedLaneText : public testing::TestWithParam<LaneChange> {};

TEST_P(RefusedLaneText, Fails)
{
    ObjectText lane = defaultLaneObject();
    // Shows that the object is a readable default lane before the change, so a refusal can be put
    // down to the one member.
    ASSERT_EQ(readLane(lane.text()), PatternLane{});
    if (GetParam().raw.empty())
        lane.erase(GetParam().key);
    else
        lane.set(GetParam().key, GetParam().raw);
    EXPECT_FALSE(readLane(lane.text())) << lane.text();
}

// Per-step values are hex and lie just outside their range: velocity 80 is 128, probability 65 is
// 101, stretch 41 is 65 and ramp start 81 is 129. Dropping ramp fails only because the default
// lane has no lev to take its place.
INSTANTIATE_TEST_SUITE_P(ProjectText, RefusedLaneText,
    testing::Values(LaneChange{"LenMissing", "len", ""}, LaneChange{"SpeedMissing", "speed", ""},
        LaneChange{"DirMissing", "dir", ""}, LaneChange{"OnMissing", "on", ""}, LaneChange{"VelMissing", "vel", ""},
        LaneChange{"ProbMissing", "prob", ""}, LaneChange{"RepMissing", "rep", ""}, LaneChange{"StrMissing", "str", ""},
        LaneChange{"RampAndLevMissing", "ramp", ""}, LaneChange{"Len0", "len", "0"}, LaneChange{"Len65", "len", "65"},
        LaneChange{"LenFraction", "len", "16.5"}, LaneChange{"Speed8", "speed", "8"}, LaneChange{"Dir3", "dir", "3"},
        LaneChange{"On15Digits", "on", quoted(repeated("0", 15))},
        LaneChange{"On17Digits", "on", quoted(repeated("0", 17))},
        LaneChange{"OnNotHex", "on", quoted("G" + repeated("0", 15))}, LaneChange{"OnNumber", "on", "0"},
        LaneChange{"VelShort", "vel", quoted(repeated("7F", 63))},
        LaneChange{"VelAbove127", "vel", firstStep("80", "7F", 63)},
        LaneChange{"ProbZero", "prob", firstStep("00", "64", 63)},
        LaneChange{"ProbAbove100", "prob", firstStep("65", "64", 63)},
        LaneChange{"Repeat0", "rep", firstStep("0", "1", 63)}, LaneChange{"Repeat9", "rep", firstStep("9", "1", 63)},
        LaneChange{"StretchZero", "str", firstStep("00", "01", 63)},
        LaneChange{"StretchAbove64", "str", firstStep("41", "01", 63)},
        LaneChange{"RampAbove128", "ramp", firstStep("8180", "8080", 63)},
        LaneChange{"RampEndAbove128", "ramp", firstStep("80FF", "8080", 63)},
        LaneChange{"RampNotHex", "ramp", firstStep("80x0", "8080", 63)}),
    [](const auto& info) { return info.param.name; });

TEST(ProjectText, LaneReaderConversions)
{
    const struct {
        const char* name;
        // Applied in order; an empty raw text drops the member, as in LaneChange. The lev cases
        // drop ramp this way, because a ramp that is present takes precedence.
        std::vector<std::pair<std::string, std::string>> changes;
        // Expected values of step 0, the only step whose digits these cases set apart from the
        // rest. Level 24 means a ramp from 128 to 0 and level 13 one from 113 to 50; the velocity
        // stays at 100 in both.
        int step0Velocity;
        int rampStart;
        int rampEnd;
        int stretch;
    } cases[] = {
        {"LowerCaseHex", {{"vel", firstStep("6a", "7f", 63)}}, 0x6A, 128, 128, 1},
        {"Stretch64", {{"str", firstStep("40", "01", 63)}}, 127, 128, 128, 64},
        {"Level24", {{"ramp", ""}, {"vel", firstStep("64", "7F", 63)}, {"lev", firstStep("24", "22", 63)}}, 100, 128,
            0, 1},
        {"Level13", {{"ramp", ""}, {"vel", firstStep("64", "7F", 63)}, {"lev", firstStep("13", "22", 63)}}, 100, 113,
            50, 1},
        {"RampWinsOverLev", {{"lev", quoted(repeated("44", 64))}, {"ramp", firstStep("0102", "8080", 63)}}, 127, 1, 2,
            1},
        {"UnknownMember", {{"extra", "[{}]"}}, 127, 128, 128, 1},
    };
    for (const auto& c : cases) {
        ObjectText lane = defaultLaneObject();
        for (const auto& [key, raw] : c.changes)
            raw.empty() ? lane.erase(key) : lane.set(key, raw);
        const std::optional<PatternLane> read = readLane(lane.text());
        ASSERT_TRUE(read) << c.name;
        const Step& step = read->steps[0];
        EXPECT_EQ(step.velocity, c.step0Velocity) << c.name;
        EXPECT_EQ(step.rampStart, c.rampStart) << c.name;
        EXPECT_EQ(step.rampEnd, c.rampEnd) << c.name;
        EXPECT_EQ(step.stretch, c.stretch) << c.name;
    }

    const struct {
        const char* level;
        // Both digits of a level must lie between 0 and 4, so 44 is accepted while 50, 05 and 4A
        // each fail by one digit.
        bool accepted;
    } levels[] = {{"00", true}, {"44", true}, {"50", false}, {"05", false}, {"4A", false}};
    for (const auto& l : levels) {
        ObjectText lane = defaultLaneObject();
        lane.erase("ramp").set("lev", firstStep(l.level, "22", 63));
        EXPECT_EQ(readLane(lane.text()).has_value(), l.accepted) << l.level;
    }
    ObjectText invalidRamp = defaultLaneObject();
    // The lev given here is valid by itself, so the refusal can come only from the ramp, which is
    // a number and not a string.
    invalidRamp.set("ramp", "128").set("lev", quoted(repeated("22", 64)));
    EXPECT_FALSE(readLane(invalidRamp.text())) << "a present ramp never falls back to lev";

    ObjectText lane = defaultLaneObject();
    // The last digit, 3, sets the two lowest bits for steps 0 and 1, and the leading 8 sets the
    // highest for step 63. The length 1.6e1 is a whole 16.
    lane.set("len", "1.6e1").set("on", quoted("8000000000000003"));
    const std::optional<PatternLane> read = readLane(lane.text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->length, 16);
    for (int i = 0; i < kMaxSteps; ++i)
        EXPECT_EQ(read->steps[i].on, i == 0 || i == 1 || i == 63 ? 1 : 0) << i;
}

// A lane's members are found in one walk over them.
TEST(ProjectText, LaneTakesTheFirstOfDuplicateMembersInAnyOrder)
{
    ObjectText lane = defaultLaneObject();
    lane.set("on", quoted("8000000000000001")).set("vel", firstStep("01", "7F", 63));
    // erase() and set() return a reference to the temporary copy, so the result has to be stored
    // as an object; a reference would dangle after this statement.
    const ObjectText withLevels = ObjectText(lane).erase("ramp").set("lev", firstStep("13", "22", 63));
    // Ramp and lev are checked in separate lanes: with both present the ramp decides, and a wrong
    // pick among duplicate lev members could go unnoticed.
    testing_support::expectFirstMemberCounts(ObjectText(lane).set("ramp", firstStep("0203", "8080", 63)), readLane);
    testing_support::expectFirstMemberCounts(withLevels, readLane);
}

// Whitespace around every bracket and brace and after every colon and comma outside strings.
std::string spacedOut(const std::string& text)
{
    std::string out;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Runs before the character is added, so that whitespace also stands in front of a closing
        // bracket; the space after it is added further down.
        if (!inString && (c == ']' || c == '}'))
            out += "\n ";
        out += c;
        if (inString) {
            // Must come before the update of escaped, because it needs to know whether the
            // previous character was a backslash that escapes this one.
            inString = escaped || c != '"';
            // A backslash that is itself escaped does not escape the next character. In a string
            // ending with two backslashes and a quote, the first sets the flag, the second clears
            // it and the quote ends the string.
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == ',' || c == ':' || c == '[' || c == '{' || c == ']' || c == '}') {
            out += "\r\n\t  ";
        }
    }
    return out;
}

TEST(ProjectText, ReadsAlikeWhateverTheLayout)
{
    const Project project = testing_support::fullProject(4);
    const std::string spaced = spacedOut(saveProjectText(project));
    // Makes sure that the whitespace really got into the text; otherwise the read below would only
    // repeat the compact case.
    ASSERT_NE(spaced.find("\"lanes\":\r\n\t  [\r\n\t  {\r\n\t  \"note\":\r\n\t  "), std::string::npos);
    EXPECT_EQ(readText(spaced), project);
}

// python3's json module reads every text the writers produce, with the members in their order.
TEST(ProjectText, PythonReadsTheWritersTexts)
{
    const Project full = testing_support::fullProject(5);
    // Each line is a kind, one space and the text. The script reads line by line and calls the
    // function named by the kind, so a text must not contain a raw line break.
    std::string lines = "project " + saveProjectText(full) + "\nproject " + saveProjectText(Project{}) + "\n";
    lines += "pattern " + savePattern(7, full.patterns[7]) + "\n";
    lines += "lane " + savePatternLane(15, full.patterns[7].lanes[15]) + "\n";
    // The script must not contain a closing parenthesis directly followed by a double quote, which
    // would end the raw string. Objects are loaded as lists of pairs, because a dict would hide
    // duplicate members. The script removes string literals before it looks for whitespace, so
    // spaces in names do not count against the compact form. It also checks that ids rise without
    // repeats and that the hex strings are upper case and have their full length.
    EXPECT_TRUE(testing_support::runPython(R"(
import json, re, sys
ORDER = {
    'project': ['version', 'visibleLanes', 'shownPattern', 'swing', 'muted', 'soloed', 'options', 'lanes', 'patterns'],
    'options': ['triggerMode', 'patternStart', 'noteLength', 'midiChannel', 'captureFrom', 'captureTo',
                'passThrough', 'noteStartLookup'],
    'kit': ['note', 'name', 'shiftMs'],
    'pattern': ['id', 'name', 'next', 'master', 'lanes'],
    'lane': ['id', 'len', 'speed', 'dir', 'on', 'vel', 'ramp', 'prob', 'rep', 'str'],
}
HEX = {'on': 16, 'vel': 128, 'ramp': 256, 'prob': 128, 'rep': 64, 'str': 128}

def check(ok, what):
    if not ok:
        sys.exit('failed: ' + what)

def keys(pairs, kind):
    check([k for k, _ in pairs] == ORDER[kind], kind + ' members ' + str([k for k, _ in pairs]))
    return dict(pairs)

def ids_ascending(items):
    ids = [dict(item)['id'] for item in items]
    check(ids == sorted(set(ids)), 'ids ' + str(ids))

def lane(pairs):
    fields = keys(pairs, 'lane')
    for key, digits in HEX.items():
        check(re.fullmatch('[0-9A-F]{%d}' % digits, fields[key]) is not None, key)

def pattern(pairs):
    fields = keys(pairs, 'pattern')
    ids_ascending(fields['lanes'])
    for item in fields['lanes']:
        lane(item)

def project(pairs):
    fields = keys(pairs, 'project')
    keys(fields['options'], 'options')
    check(len(fields['lanes']) == 16, 'kit lanes')
    for item in fields['lanes']:
        keys(item, 'kit')
    ids_ascending(fields['patterns'])
    for item in fields['patterns']:
        pattern(item)

for line in sys.stdin.buffer:
    kind, text = line.rstrip(b'\n').decode('utf-8').split(' ', 1)
    check(re.search(r'\s', re.sub(r'"(?:[^"\\]|\\.)*"', '', text)) is None, 'compact')
    globals()[kind](json.loads(text, object_pairs_hook=list))
)",
        lines));
}

} // namespace
} // namespace cpn
