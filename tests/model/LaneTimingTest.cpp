/*
 * Checks how a pattern lane turns running tick numbers into step positions and hits, and how
 * velocities, speeds and pattern lengths are computed from step and lane data. Most tests run a
 * table of inputs against literal results. laneWith builds the lanes, LaneWalk is constructed from
 * one and then queried by tick, and the remaining functions are called directly on steps or
 * patterns. The tests share no state, so they can run in any order.
 */
#include "model/LaneTiming.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace cpn {
namespace {

// A lane of `length` steps with the given (step, stretch) pairs switched on.
PatternLane laneWith(int length, Direction direction, std::initializer_list<std::pair<int, int>> onSteps)
{
    // Steps that are not listed keep their default, which is off. The stretch is stored as given,
    // so 0 and values past the lane end reach the code under test.
    PatternLane lane;
    lane.length = length;
    lane.direction = direction;
    for (auto [step, stretch] : onSteps) {
        lane.steps[step].on = 1;
        lane.steps[step].stretch = uint8_t(stretch);
    }
    return lane;
}

struct WalkCase {
    const char* what;
    PatternLane lane;
    // Per step, the on-step whose hit covers it, or -1 where nothing sounds.
    std::vector<int> owner;
    std::vector<int> positions; // index() for ticks 0, 1, ...
    std::vector<int> hits;      // hitAt() for ticks 0, 1, ...
};

TEST(LaneWalk, Table)
{
    // Ping-pong over 4 steps goes 0 1 2 3 2 1 and repeats after 6 ticks. A hit is reported once,
    // on entering its stretch: with steps 2 and 3 held by step 2, tick 2 hits, while ticks 3 and 4
    // are still inside and give -1. When one hit fills the lane there is no entry to detect, so it
    // repeats every span ticks: with span 4, at ticks 0, 4 and 8, even in ping-pong.
    const WalkCase cases[] = {
        {"forward with a stretched hit", laneWith(4, Direction::Forward, {{0, 2}, {2, 1}}), {0, 0, 2, -1},
         {0, 1, 2, 3, 0, 1}, {0, -1, 2, -1, 0, -1}},
        {"reverse starts a stretch at its highest position", laneWith(4, Direction::Reverse, {{0, 2}, {2, 1}}),
         {0, 0, 2, -1}, {3, 2, 1, 0, 3, 2}, {-1, 2, 0, -1, -1, 2}},
        {"ping-pong of one step", laneWith(1, Direction::PingPong, {{0, 1}}), {0}, {0, 0, 0}, {0, 0, 0}},
        {"ping-pong does not repeat its ends", laneWith(4, Direction::PingPong, {{1, 1}, {3, 1}}), {-1, 1, -1, 3},
         {0, 1, 2, 3, 2, 1, 0, 1}, {-1, 1, -1, 3, -1, 1, -1, 1}},
        {"ping-pong turning inside a stretch", laneWith(4, Direction::PingPong, {{2, 2}}), {-1, -1, 2, 2},
         {0, 1, 2, 3, 2, 1, 0}, {-1, -1, 2, -1, -1, -1, -1}},
        {"whole-cycle hit forward", laneWith(4, Direction::Forward, {{0, 8}}), {0, 0, 0, 0},
         {0, 1, 2, 3, 0, 1, 2, 3, 0}, {0, -1, -1, -1, 0, -1, -1, -1, 0}},
        {"whole-cycle hit ping-pong hits every span ticks", laneWith(4, Direction::PingPong, {{0, 8}}),
         {0, 0, 0, 0}, {0, 1, 2, 3, 2, 1, 0, 1, 2}, {0, -1, -1, -1, 0, -1, -1, -1, 0}},
        {"whole-cycle hit reverse", laneWith(3, Direction::Reverse, {{0, 3}}), {0, 0, 0}, {2, 1, 0, 2},
         {0, -1, -1, 0}},
        {"on-step inside an earlier hit is ignored", laneWith(8, Direction::Forward, {{0, 3}, {2, 4}, {4, 1}}),
         {0, 0, 0, -1, 4, -1, -1, -1}, {0, 1, 2, 3, 4, 5, 6, 7, 0}, {0, -1, -1, -1, 4, -1, -1, -1, 0}},
        {"stretch 0 counts as 1", laneWith(2, Direction::Forward, {{0, 0}}), {0, -1}, {0, 1, 0}, {0, -1, 0}},
    };
    for (const WalkCase& c : cases) {
        const LaneWalk walk(c.lane);
        // The loops run over the expected vectors, so only the entries listed in a row are
        // compared.
        for (size_t i = 0; i < c.owner.size(); ++i)
            EXPECT_EQ(c.owner[i], walk.owner[i]) << c.what << " owner " << i;
        for (size_t t = 0; t < c.positions.size(); ++t)
            EXPECT_EQ(c.positions[t], walk.index(int64_t(t))) << c.what << " tick " << t;
        for (size_t t = 0; t < c.hits.size(); ++t)
            EXPECT_EQ(c.hits[t], walk.hitAt(int64_t(t))) << c.what << " tick " << t;
    }
}

TEST(LaneWalk, NegativeTicksAndClampedLength)
{
    const LaneWalk walk(laneWith(4, Direction::Forward, {{0, 1}}));
    // Ticks before 0 stay at step 0; wrapping -5 into 4 steps would give 3. They never hit either,
    // although step 0 is on here.
    EXPECT_EQ(0, walk.index(-5));
    EXPECT_EQ(-1, walk.hitAt(-1));

    PatternLane empty;
    // The walk forces the length into 1 to 64, so a length of 0 cannot leave it without a
    // position.
    empty.length = 0;
    EXPECT_EQ(1, LaneWalk(empty).length);
    empty.length = 99;
    EXPECT_EQ(64, LaneWalk(empty).length);
}

TEST(LaneWalk, SpansAreCutAtTheLaneEnd)
{
    const LaneWalk walk(laneWith(4, Direction::Forward, {{1, 9}}));
    // Step 1 asks for 9 steps but only 1, 2 and 3 are left, so its span is 3. Other steps inside
    // the length have span 1, and entries past the length are 0.
    EXPECT_EQ((std::vector<int>{1, 3, 1, 1}), (std::vector<int>(walk.span.begin(), walk.span.begin() + 4)));
    EXPECT_EQ(0, walk.span[4]);
    EXPECT_EQ(0, walk.owner[4]);
}

TEST(PatternLane, SpanOfAndCovered)
{
    const PatternLane three = laneWith(3, Direction::Forward, {{1, 3}});
    // Step 1 asks for 3 steps and gets 2 in a lane of 3. Off steps and indices outside the lane
    // give 1. A step that starts a hit is not covered by it.
    EXPECT_EQ(2, three.spanOf(1));
    EXPECT_EQ(1, three.spanOf(0));
    EXPECT_EQ(1, three.spanOf(-1));
    EXPECT_EQ(1, three.spanOf(3));
    EXPECT_FALSE(three.covered(1));
    EXPECT_TRUE(three.covered(2));
    EXPECT_FALSE(three.covered(3));
    EXPECT_FALSE(three.covered(0));

    // Step 4 sounds in the walk, so it is not covered, although step 2's stretch reaches over it.
    const PatternLane nested = laneWith(8, Direction::Forward, {{0, 3}, {2, 4}, {4, 1}});
    const bool expected[8] = {false, true, true, false, false, false, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], nested.covered(i)) << i;

    PatternLane noLength = three;
    noLength.length = 0;
    // Here a length of 0 is not raised to 1 as in LaneWalk: no step is covered.
    EXPECT_FALSE(noLength.covered(2));
}

TEST(RepeatVelocity, RampsAndRounding)
{
    struct Case {
        int velocity, repeats, rampStart, rampEnd;
        std::vector<int> expected;
    };
    // A ramp value of 128 or more stands for the step's own velocity, and a single repeat ignores
    // the ramp. Values between the ends are linear and rounded, halves upwards: 127 down to 0 over
    // 5 repeats gives 127, 95.25, 63.5, 31.75, 0, so 127, 95, 64, 32, 0.
    const Case cases[] = {
        {100, 1, 10, 20, {100}},
        {100, 3, 128, 40, {100, 70, 40}},
        {90, 3, 10, 11, {10, 11, 11}},
        {64, 2, 0, 128, {0, 64}},
        {50, 4, 128, 128, {50, 50, 50, 50}},
        {127, 5, 255, 0, {127, 95, 64, 32, 0}},
    };
    for (const Case& c : cases) {
        Step step;
        step.velocity = uint8_t(c.velocity);
        step.repeats = uint8_t(c.repeats);
        step.rampStart = uint8_t(c.rampStart);
        step.rampEnd = uint8_t(c.rampEnd);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c.expected[i], repeatVelocity(step, int(i))) << c.velocity << " repeat " << i;
    }
    Step three;
    three.repeats = 3;
    three.rampStart = 10;
    three.rampEnd = 40;
    // Repeat numbers outside 0 to 2 take the nearest end of the ramp.
    EXPECT_EQ(10, repeatVelocity(three, -3));
    EXPECT_EQ(40, repeatVelocity(three, 7));
}

TEST(LevelVelocity, Table)
{
    EXPECT_EQ(90, levelVelocity(128, 90));
    EXPECT_EQ(90, levelVelocity(300, 90));
    EXPECT_EQ(0, levelVelocity(0, 90));
    EXPECT_EQ(0, levelVelocity(-4, 90));
    // Levels below 128 are absolute velocities and not shares of the step's velocity, so 33 stays
    // 33.
    EXPECT_EQ(33, levelVelocity(33, 90));
}

TEST(SpeedFactor, TableAndUnknownValues)
{
    // Indexed by the numeric value of Speed, so reordering the enum breaks this table.
    const double expected[] = {0.25, 0.5, 2.0 / 3.0, 1.0, 1.5, 2.0, 3.0, 4.0};
    for (int s = 0; s < 8; ++s)
        EXPECT_DOUBLE_EQ(expected[s], speedFactor(Speed(s))) << s;
    EXPECT_EQ(1.0, speedFactor(Speed(8)));
    EXPECT_EQ(1.0, speedFactor(Speed(255)));
    // A step lasts 0.25 divided by the factor: 0.25 / (2/3) = 0.375.
    EXPECT_DOUBLE_EQ(0.375, stepLengthPpq(Speed::Mul2_3));
    EXPECT_EQ(1.0, stepLengthPpq(Speed::Div4));
}

TEST(PatternLength, MasterLanesAndSpeeds)
{
    struct Case {
        const char* what;
        Pattern pattern;
        int laneCount;
        double expected;
    };
    auto with = [](auto edit) {
        Pattern p;
        edit(p);
        return p;
    };
    // A nonzero master sets the length alone, as 12 * 0.25 = 3 shows despite a lane of 64 steps.
    // With master 0 the longest lane among the first laneCount decides.
    const Case cases[] = {
        {"default, 6 lanes", Pattern{}, 6, 4.0},
        {"master 12", with([](Pattern& p) { p.master = 12; p.lanes[0].length = 64; }), 6, 3.0},
        {"master 1", with([](Pattern& p) { p.master = 1; }), 16, 0.25},
        {"master 64", with([](Pattern& p) { p.master = 64; }), 1, 16.0},
        {"one lane of 3 at 2/3", with([](Pattern& p) { p.lanes[0].length = 3; p.lanes[0].speed = Speed::Mul2_3; }), 1,
         1.125},
        {"hidden lanes do not count", with([](Pattern& p) { p.lanes[6].length = 64; }), 6, 4.0},
        {"a visible long lane counts", with([](Pattern& p) { p.lanes[5].length = 64; }), 6, 16.0},
        {"mixed speeds take the longest",
         with([](Pattern& p) {
             // Lane 0 lasts 16 * 0.0625 = 1, lane 1 lasts 8 * 0.5 = 4 and wins, and the others
             // last 0.25.
             p.lanes[0].speed = Speed::Mul4;
             p.lanes[1].length = 8;
             p.lanes[1].speed = Speed::Div2;
             for (int i = 2; i < 16; ++i) p.lanes[i].length = 1;
         }), 16, 4.0},
        {"lane count clamped up to 1", with([](Pattern& p) { p.lanes[0].length = 2; }), 0, 0.5},
        {"lane count clamped down to 16", with([](Pattern& p) { p.lanes[15].length = 32; }), 99, 8.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, patternLengthPpq(c.pattern, c.laneCount)) << c.what;
}

} // namespace
} // namespace cpn
