/*
 * Pins the default values of a project, its patterns, lanes and steps, and checks that equality
 * notices changes throughout them. The default tests compare against literals, since other tests
 * build expected texts on the same defaults. The equality tests start from a default object, apply
 * one change and require the result to differ. A new field is only covered once a row for it is
 * added to the tables here.
 */
#include "model/Project.h"
#include "model/TriggerOptionNames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace cpn {
namespace {

TEST(ProjectDefaults, StepIsTheSevenDefaultBytes)
{
    // Comparing raw bytes also fixes the order of the members: on, velocity, probability, repeats,
    // ramp start, ramp end, stretch. The brace-initialized steps in the project text tests rely on
    // that order.
    const Step step;
    const std::array<uint8_t, 7> expected = {0x00, 0x7F, 0x64, 0x01, 0x80, 0x80, 0x01};
    EXPECT_EQ(0, std::memcmp(&step, expected.data(), expected.size()));
}

TEST(ProjectDefaults, PatternAndLanes)
{
    const Pattern pattern;
    EXPECT_EQ("", pattern.name);
    EXPECT_EQ(-1, pattern.next);
    EXPECT_EQ(0, pattern.master);
    for (const PatternLane& lane : pattern.lanes) {
        EXPECT_EQ(16, lane.length);
        EXPECT_EQ(Speed::Mul1, lane.speed);
        EXPECT_EQ(Direction::Forward, lane.direction);
        // Goes over the whole array, so the steps beyond the default length of 16 are checked too.
        for (const Step& step : lane.steps)
            EXPECT_EQ(Step{}, step);
    }
}

TEST(ProjectDefaults, KitAndSettings)
{
    const Project project;
    // Only six names are given. The remaining pointers are null and are compared as empty strings
    // below.
    const char* names[kNumLanes] = {"Kick", "Snare", "Clap", "CH", "OH", "Tom"};
    for (int i = 0; i < kNumLanes; ++i) {
        EXPECT_EQ(36 + i, project.lanes[i].note);
        EXPECT_EQ(names[i] ? names[i] : "", project.lanes[i].name) << i;
        EXPECT_EQ(0.0, project.lanes[i].shiftMs);
    }
    // The patterns are held in a container that can shrink, so their count is part of the default
    // state.
    ASSERT_EQ(128u, project.patterns.size());
    for (const Pattern& pattern : project.patterns)
        EXPECT_EQ(Pattern{}, pattern);
    // Changing one of these defaults also affects the literal default text in the project text
    // tests and the older text that must read as the default project.
    EXPECT_EQ(6, project.visibleLanes);
    EXPECT_EQ(60, project.shownPattern);
    EXPECT_EQ(TriggerMode::Gate, project.triggerMode);
    EXPECT_EQ(PatternStart::Bar, project.patternStart);
    EXPECT_EQ(NoteLength::Hold, project.noteLength);
    EXPECT_EQ(10, project.midiChannel);
    EXPECT_EQ(60, project.captureFrom);
    EXPECT_EQ(83, project.captureTo);
    EXPECT_TRUE(project.passThrough);
    EXPECT_TRUE(project.noteStartLookup);
    EXPECT_EQ(0, project.swing);
    EXPECT_EQ(0u, project.muted);
    EXPECT_EQ(0u, project.soloed);
}

TEST(ProjectDefaults, OptionNameTables)
{
    // The tables are indexed by the enum's numeric value, so names and enumerators must stay in
    // the same order. These words also appear in saved projects, so a renamed one would no longer
    // match existing texts.
    EXPECT_STREQ("gate", kTriggerModeNames[uint8_t(TriggerMode::Gate)]);
    EXPECT_STREQ("latch", kTriggerModeNames[uint8_t(TriggerMode::Latch)]);
    EXPECT_STREQ("bar", kPatternStartNames[uint8_t(PatternStart::Bar)]);
    EXPECT_STREQ("trigger", kPatternStartNames[uint8_t(PatternStart::Trigger)]);
    EXPECT_STREQ("hold", kNoteLengthNames[uint8_t(NoteLength::Hold)]);
    EXPECT_STREQ("short", kNoteLengthNames[uint8_t(NoteLength::Short)]);
}

struct ProjectChange {
    const char* what;
    std::function<void(Project&)> apply;
};

TEST(ProjectEquality, EveryFieldCounts)
{
    // Some rows pick places that a shortened comparison would miss: step 40 lies beyond the lane
    // length of 16, pattern 127 is the last one, and 0x8000 is the solo bit of lane 15.
    const ProjectChange changes[] = {
        {"shown pattern", [](Project& p) { p.shownPattern = 61; }},
        {"lane count", [](Project& p) { p.visibleLanes = 7; }},
        {"kit lane name", [](Project& p) { p.lanes[3].name = "Hat"; }},
        {"kit lane note", [](Project& p) { p.lanes[15].note = 1; }},
        {"kit lane shift", [](Project& p) { p.lanes[0].shiftMs = 0.5; }},
        {"pattern count", [](Project& p) { p.patterns.pop_back(); }},
        {"step beyond the length", [](Project& p) { p.patterns[5].lanes[2].steps[40].velocity = 1; }},
        {"pattern name", [](Project& p) { p.patterns[127].name = "x"; }},
        {"trigger mode", [](Project& p) { p.triggerMode = TriggerMode::Latch; }},
        {"pattern start", [](Project& p) { p.patternStart = PatternStart::Trigger; }},
        {"note length", [](Project& p) { p.noteLength = NoteLength::Short; }},
        {"channel", [](Project& p) { p.midiChannel = 1; }},
        {"capture from", [](Project& p) { p.captureFrom = 0; }},
        {"capture to", [](Project& p) { p.captureTo = 127; }},
        {"pass-through", [](Project& p) { p.passThrough = false; }},
        {"note-start lookup", [](Project& p) { p.noteStartLookup = false; }},
        {"swing", [](Project& p) { p.swing = 1; }},
        {"mute", [](Project& p) { p.muted = 1; }},
        {"solo", [](Project& p) { p.soloed = 0x8000; }},
    };
    // Without this check, an equality that always returned false would pass the whole table.
    EXPECT_EQ(Project{}, Project{});
    for (const ProjectChange& change : changes) {
        Project changed;
        change.apply(changed);
        EXPECT_FALSE(changed == Project{}) << change.what;
    }
}

TEST(ProjectEquality, ShiftsCompareAsNumbers)
{
    Project negativeZero;
    // -0.0 and 0.0 have different bits but are equal numbers, so a bytewise comparison of the
    // lanes would fail here.
    negativeZero.lanes[2].shiftMs = -0.0;
    EXPECT_EQ(negativeZero, Project{});
}

TEST(PatternEquality, EveryFieldCounts)
{
    // Includes the last lane and the last step, 15 and 63. The rows have no names, so a failure
    // reports the row's index.
    const std::function<void(Pattern&)> changes[] = {
        [](Pattern& p) { p.name = "A"; },
        [](Pattern& p) { p.next = 3; },
        [](Pattern& p) { p.master = 12; },
        [](Pattern& p) { p.lanes[9].length = 15; },
        [](Pattern& p) { p.lanes[0].speed = Speed::Mul2; },
        [](Pattern& p) { p.lanes[0].direction = Direction::PingPong; },
        [](Pattern& p) { p.lanes[1].steps[40].on = 1; },
        [](Pattern& p) { p.lanes[1].steps[63].stretch = 2; },
        [](Pattern& p) { p.lanes[15].steps[0].rampEnd = 0; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        Pattern changed;
        changes[i](changed);
        EXPECT_FALSE(changed == Pattern{}) << i;
    }
}

} // namespace
} // namespace cpn
