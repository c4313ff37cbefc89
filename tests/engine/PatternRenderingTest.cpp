/*
 * Renders one pattern through Engine::renderPattern and compares the clip with figures worked out
 * by hand. The length and note tests are tables: each case has a setup function that alters a
 * fresh Project, the settings to render with and the expected result, and a loop at the end runs
 * them. The helpers edit the same pattern index that is rendered afterwards, so a change to one
 * must reach the other. Times are in ticks, 960 to a quarter note and so 240 to a step at normal
 * speed.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace cpn {
namespace {

constexpr int kPattern = 60;

Pattern& shown(Project& project)
{
    return project.patterns[kPattern];
}

// Lane i of the shown pattern: `length` steps with the listed steps on.
PatternLane& setLane(Project& project, int i, int length, std::initializer_list<int> onSteps)
{
    PatternLane& lane = shown(project).lanes[size_t(i)];
    // Steps are only switched on, not cleared, and speed and direction stay as they were, so a
    // second call on the same lane adds to the first. The returned reference points into the
    // project and lets a case set those other fields in the same statement.
    lane.length = length;
    for (int s : onSteps)
        lane.steps[size_t(s)].on = 1;
    return lane;
}

struct LengthCase {
    const char* what;
    std::function<void(Project&)> setup;
    RenderSettings settings;
    int64_t length;
};

TEST(PatternRendering, ClipLength)
{
    // The lanes take 3 * 240 = 720 and 4 * 240 = 960 ticks and first line up again at 2880. The
    // cases built on this tell a full loop (2880) from a single pass of the longer lane (960).
    const auto threeAndFour = [](Project& p) {
        p.visibleLanes = 2;
        setLane(p, 0, 3, {0});
        setLane(p, 1, 4, {0});
    };
    // No two of these lengths share a factor, so the lanes would meet only after 61 * 59 * 53 =
    // 190747 steps. That is far beyond the cap of 64 bars, which is 64 * 3840 = 245760 ticks in
    // 4/4 and 64 * 2880 = 184320 in 6/8.
    const auto coprime = [](Project& p) {
        p.visibleLanes = 3;
        setLane(p, 0, 61, {});
        setLane(p, 1, 59, {});
        setLane(p, 2, 53, {});
    };
    const LengthCase cases[] = {
        {"default pattern: one bar", [](Project&) {}, {}, 3840},
        {"repeating lanes of 3 and 4 steps loop together", threeAndFour, {}, 2880},
        {"ping-pong of 4 steps bounces in 6",
         [](Project& p) {
             // The end steps are not repeated at the turn: 0 1 2 3 2 1 and then 0 again, so the
             // loop is 2 * 4 - 2 = 6 steps.
             p.visibleLanes = 1;
             setLane(p, 0, 4, {}).direction = Direction::PingPong;
         },
         {}, 1440},
        {"ping-pong of one step is one step",
         [](Project& p) {
             // The same formula would give 2 * 1 - 2 = 0 here, so a single step has to be treated
             // apart or the clip would have no length.
             p.visibleLanes = 1;
             setLane(p, 0, 1, {}).direction = Direction::PingPong;
         },
         {}, 240},
        {"slow and fast lanes",
         [](Project& p) {
             p.visibleLanes = 2;
             // A Div4 step lasts 960 ticks and a Mul2_3 step 360, so the lanes take 1920 and 1080
             // ticks and first meet at 17280.
             setLane(p, 0, 2, {}).speed = Speed::Div4;
             setLane(p, 1, 3, {}).speed = Speed::Mul2_3;
         },
         {}, 17280},
        {"a chained pattern plays its longest lane once",
         [&](Project& p) {
             threeAndFour(p);
             shown(p).next = 5;
         },
         {}, 960},
        {"the master length wins",
         [&](Project& p) {
             threeAndFour(p);
             shown(p).master = 12;
         },
         {}, 2880},
        {"a hidden lane does not count",
         [&](Project& p) {
             threeAndFour(p);
             // Lane 2 lies just past the two visible lanes. If it counted, the loop would grow to
             // 60 steps, or 14400 ticks.
             setLane(p, 2, 5, {});
         },
         {}, 2880},
        {"a muted lane does not count",
         [&](Project& p) {
             threeAndFour(p);
             // Bit i of the mask mutes lane i, so 1 leaves only the four-step lane to set the
             // length.
             p.muted = 1;
         },
         {}, 960},
        {"with every lane muted the longest lane holds",
         [&](Project& p) {
             threeAndFour(p);
             p.muted = 3;
         },
         {}, 960},
        {"64 bars of 4/4 at most", coprime, {}, 245760},
        {"64 bars of 6/8 at most", coprime, {120.0, 6, 8}, 184320},
        {"a meter of 0/0 counts as 1/1", coprime, {120.0, 0, 0}, 245760},
    };
    for (const LengthCase& c : cases) {
        Project project;
        c.setup(project);
        EXPECT_EQ(c.length, Engine::renderPattern(project, kPattern, c.settings).lengthTicks) << c.what;
    }
}

TEST(PatternRendering, InvalidPatternGivesAnEmptyClip)
{
    for (int index : {-1, 128}) {
        const ClipRender clip = Engine::renderPattern(Project(), index, {});
        EXPECT_EQ(0, clip.lengthTicks);
        EXPECT_TRUE(clip.notes.empty());
        // The channel is filled in even when there is nothing to play. It counts from 0, so 9 is
        // MIDI channel 10.
        EXPECT_EQ(9, clip.channel);
    }
}

TEST(PatternRendering, ChannelFromTheProject)
{
    // The project counts channels from 1 and the clip from 0. Values outside 1 to 16 go to the
    // nearest end, so 0 gives 0 and 40 gives 15.
    for (auto [midiChannel, channel] : {std::pair{1, 0}, {16, 15}, {0, 0}, {40, 15}}) {
        Project project;
        project.midiChannel = midiChannel;
        EXPECT_EQ(channel, Engine::renderPattern(project, kPattern, {}).channel) << midiChannel;
    }
}

struct NotesCase {
    const char* what;
    std::function<void(Project&)> setup;
    RenderSettings settings;
    // Each entry is start, end, note, velocity. The whole vector is compared, so the order of the
    // notes is checked too.
    std::vector<ClipNote> notes;
};

// One visible lane of 4 steps at x1 (960 ticks) unless a case says otherwise.
TEST(PatternRendering, Notes)
{
    const NotesCase cases[] = {
        {"held until the lane's next hit",
         [](Project& p) {
             PatternLane& lane = setLane(p, 0, 4, {0, 2});
             lane.steps[0].velocity = 100;
             lane.steps[2].velocity = 90;
         },
         {}, {{0, 480, 36, 100}, {480, 960, 36, 90}}},
        {"four repeats 60 ticks apart, the last held", [](Project& p) { setLane(p, 0, 4, {0}).steps[0].repeats = 4; },
         {}, {{0, 60, 36, 127}, {60, 120, 36, 127}, {120, 180, 36, 127}, {180, 960, 36, 127}}},
        {"short repeats 60 apart last 60",
         [](Project& p) {
             p.noteLength = NoteLength::Short;
             // A short note lasts 120 ticks unless the lane's next hit cuts it. The first three
             // repeats are cut after 60; the last has no hit after it and runs from 180 to 300.
             setLane(p, 0, 4, {0}).steps[0].repeats = 4;
         },
         {}, {{0, 60, 36, 127}, {60, 120, 36, 127}, {120, 180, 36, 127}, {180, 300, 36, 127}}},
        {"short hits 240 apart last a 32nd",
         [](Project& p) {
             p.noteLength = NoteLength::Short;
             setLane(p, 0, 4, {0, 1, 2, 3});
         },
         {}, {{0, 120, 36, 127}, {240, 360, 36, 127}, {480, 600, 36, 127}, {720, 840, 36, 127}}},
        {"swing makes an odd step late",
         [](Project& p) {
             // Swing delays an odd step by swing / 200 of a step: 50 gives 0.25 * 240 = 60 ticks,
             // so step 1 moves from 240 to 300.
             p.swing = 50;
             setLane(p, 0, 4, {1});
         },
         {}, {{300, 960, 36, 127}}},
        {"swing stretches an even hit to its late end",
         [](Project& p) {
             p.swing = 50;
             // The hit lasts until the late step 1 at 300, not 240, so its two repeats are 150
             // ticks apart.
             setLane(p, 0, 4, {0}).steps[0].repeats = 2;
         },
         {}, {{0, 150, 36, 127}, {150, 960, 36, 127}}},
        {"swing above 100 counts as 100",
         [](Project& p) {
             p.swing = 400;
             setLane(p, 0, 4, {1});
         },
         {}, {{360, 960, 36, 127}}},
        {"repeats spread over a stretched hit",
         [](Project& p) {
             PatternLane& lane = setLane(p, 0, 4, {0});
             lane.steps[0].repeats = 2;
             lane.steps[0].stretch = 2;
         },
         {}, {{0, 240, 36, 127}, {240, 960, 36, 127}}},
        {"a repeat of velocity 0 is left out",
         [](Project& p) {
             Step& s = setLane(p, 0, 4, {0}).steps[0];
             s.repeats = 3;
             // The ramp gives 0, 50 and 100 over repeats 80 ticks apart. The first must be left
             // out because MIDI reads a note-on of velocity 0 as a note-off.
             s.rampStart = 0;
             s.rampEnd = 100;
         },
         {}, {{80, 160, 36, 50}, {160, 960, 36, 100}}},
        {"probability is not applied",
         [](Project& p) { setLane(p, 0, 4, {0}).steps[0].probability = 1; }, {}, {{0, 960, 36, 127}}},
        {"an early shift wraps to the clip's end",
         [](Project& p) {
             // At 120 beats per minute 10 ms is 19.2 ticks, and 960 - 19.2 = 940.8 rounds to 941.
             // The note stops at the clip's end and is not carried over the loop point.
             p.lanes[0].shiftMs = -10.0;
             setLane(p, 0, 4, {0});
         },
         {}, {{941, 960, 36, 127}}},
        {"a late shift wraps to the clip's start and follows the tempo",
         [](Project& p) {
             // At 60 beats per minute 400 ms is 384 ticks. Step 1 moves from 240 to 624, and step
             // 3 from 720 to 1104, which wraps to 144 and so comes first in the list.
             p.lanes[0].shiftMs = 400.0;
             setLane(p, 0, 4, {1, 3});
         },
         {60.0, 4, 4}, {{144, 624, 36, 127}, {624, 960, 36, 127}}},
        {"reverse", [](Project& p) { setLane(p, 0, 4, {0}).direction = Direction::Reverse; }, {},
         {{720, 960, 36, 127}}},
        {"ping-pong plays an inner step twice",
         [](Project& p) { setLane(p, 0, 3, {1}).direction = Direction::PingPong; }, {},
         {{240, 720, 36, 127}, {720, 960, 36, 127}}},
        {"equal starts in note order",
         [](Project& p) {
             p.visibleLanes = 2;
             p.lanes[0].note = 40;
             p.lanes[1].note = 38;
             setLane(p, 0, 4, {0});
             setLane(p, 1, 4, {0});
         },
         {}, {{0, 960, 38, 127}, {0, 960, 40, 127}}},
        {"one note from two lanes at one tick keeps lane order",
         [](Project& p) {
             p.visibleLanes = 2;
             p.lanes[0].note = 40;
             p.lanes[1].note = 40;
             setLane(p, 0, 4, {0}).steps[0].velocity = 90;
             setLane(p, 1, 4, {0}).steps[0].velocity = 100;
         },
         {}, {{0, 960, 40, 90}, {0, 960, 40, 100}}},
        {"a muted lane is silent and a hidden lane's solo does not count",
         [](Project& p) {
             p.visibleLanes = 3;
             p.muted = 0b010;
             // Bit 3 solos a lane beyond the three visible ones. If it counted, lanes 0 and 2
             // would fall silent as well.
             p.soloed = 0b1000;
             for (int i = 0; i < 4; ++i)
                 setLane(p, i, 4, {0});
         },
         {}, {{0, 960, 36, 127}, {0, 960, 38, 127}}},
        {"every visible lane muted leaves the clip silent",
         [](Project& p) {
             p.visibleLanes = 2;
             p.muted = 0b11;
             setLane(p, 0, 4, {0});
             setLane(p, 1, 4, {0});
         },
         {}, {}},
        {"a visible solo silences the others",
         [](Project& p) {
             p.visibleLanes = 3;
             p.soloed = 0b100;
             for (int i = 0; i < 3; ++i)
                 setLane(p, i, 4, {0});
         },
         {}, {{0, 960, 38, 127}}},
        {"a repeat past the clip's end is dropped",
         [](Project& p) {
             // Four repeats over four steps start at 0, 240, 480 and 720, but the clip is only 2 *
             // 240 = 480 ticks long. The last two drop out and the second ends with the clip.
             shown(p).master = 2;
             PatternLane& lane = setLane(p, 0, 4, {0});
             lane.steps[0].stretch = 4;
             lane.steps[0].repeats = 4;
         },
         {}, {{0, 240, 36, 127}, {240, 480, 36, 127}}},
    };
    for (const NotesCase& c : cases) {
        Project project;
        // Set before the setup runs, so that a case can still choose its own number of lanes.
        project.visibleLanes = 1;
        c.setup(project);
        const ClipRender clip = Engine::renderPattern(project, kPattern, c.settings);
        EXPECT_EQ(c.notes, clip.notes) << c.what;
    }
}

} // namespace
} // namespace cpn
