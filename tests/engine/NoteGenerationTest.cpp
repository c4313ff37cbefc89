/*
 * Checks which notes the engine plays and at which sample, by driving it through a Session that
 * acts as the host. Small projects are built by switching steps on, pattern 60 is triggered with
 * note 60, and the events that come out are paired into notes. The same scenarios serve twice:
 * once against a separate reference computation, and once against the engine itself with the
 * blocks cut differently. At the usual 120 bpm and 48 kHz a quarter note is 24000 samples and a
 * step at speed 1 is 6000, which is where most of the expected numbers come from. The remaining
 * tests cover edits, jumps, probability and the reports of playheads and hits.
 */
#include "engine/HitChance.h"
#include "tests/engine/EngineSession.h"
#include "tests/engine/ReferenceNotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

namespace cpn {
namespace {

using test::noteOff;
using test::noteOn;
using test::Played;
using test::PlayedNote;
using test::Session;

// Switches a step on and returns it, so that a caller can set more on the same line. The reference
// points into the project and is valid only as long as the project is.
Step& on(Project& p, int pattern, int lane, int step)
{
    Step& s = p.patterns[pattern].lanes[lane].steps[step];
    s.on = 1;
    return s;
}

// For settings of a whole lane; like on, it returns a reference into the project.
PatternLane& lane(Project& p, int pattern, int index)
{
    return p.patterns[pattern].lanes[index];
}

// Brings paired notes into the order of the reference: by start, then by note number. The sort is
// stable, so notes equal in both keep the order in which they were paired.
std::vector<PlayedNote> sortedNotes(std::vector<PlayedNote> notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
        return a.on < b.on || (a.on == b.on && a.note < b.note);
    });
    return notes;
}

// Triggers pattern 60 at sample 0, plays `total` samples in blocks of `sizes`, then stops the host.
std::vector<Played> playChain(const Project& project, int64_t total, const std::vector<int>& sizes,
                              double tempo = 120.0, double sampleRate = 48000.0)
{
    Session s(project);
    // Tempo and sample rate must be set before the first block, as they decide where its ticks
    // fall.
    s.tempo = tempo;
    s.sampleRate = sampleRate;
    s.play(total, sizes, {{0, noteOn(0, 60)}});
    // The block after the stop lets the engine end the notes still sounding, so the last ones get
    // their note-offs as well.
    s.playing = false;
    s.block(64);
    return s.played;
}

// A project to build on top of the defaults, with the tempo and sample rate to play it at.
struct Scenario {
    const char* what;
    std::function<void(Project&)> build;
    double tempo = 120.0;
    double sampleRate = 48000.0;
};

std::vector<Scenario> scenarios()
{
    return {
        {"forward lanes at speed 1 with velocities",
         [](Project& p) {
             for (int s : {0, 4, 8, 12})
                 on(p, 60, 0, s);
             on(p, 60, 1, 2).velocity = 80;
             on(p, 60, 1, 6).velocity = 1;
         }},
        {"every speed",
         [](Project& p) {
             p.visibleLanes = 8;
             // Lane i gets the speed with the number i and a length of 5 to 12 steps, so the lanes
             // wrap at different times. Step 3 exists even in the shortest.
             for (int i = 0; i < 8; ++i) {
                 lane(p, 60, i).speed = Speed(i);
                 lane(p, 60, i).length = 5 + i;
                 on(p, 60, i, 0);
                 on(p, 60, i, 3).velocity = 90;
             }
         }},
        {"reverse and ping-pong with stretches",
         [](Project& p) {
             lane(p, 60, 0).direction = Direction::Reverse;
             on(p, 60, 0, 0).stretch = 2;
             on(p, 60, 0, 5).stretch = 3;
             lane(p, 60, 1).direction = Direction::PingPong;
             lane(p, 60, 1).length = 6;
             on(p, 60, 1, 2).stretch = 2;
             on(p, 60, 1, 5);
             lane(p, 60, 2).direction = Direction::PingPong;
             lane(p, 60, 2).length = 4;
             // The stretch of 8 is longer than the whole lane of 4 steps.
             on(p, 60, 2, 0).stretch = 8;
         }},
        {"ratchets with ramps over stretches",
         [](Project& p) {
             Step& a = on(p, 60, 0, 0);
             a.repeats = 4;
             a.stretch = 2;
             Step& b = on(p, 60, 0, 5);
             b.repeats = 3;
             // Three repeats over three steps, rising from 10 to 127. The first step has more
             // repeats than steps, so both relations are covered.
             b.stretch = 3;
             b.rampStart = 10;
             b.rampEnd = 127;
             Step& c = on(p, 60, 1, 1);
             c.repeats = 8;
             c.rampStart = 0; // the first repeat is silent
             c.rampEnd = 100;
             lane(p, 60, 1).speed = Speed::Mul3_2;
         }},
        {"swing over speeds and ratchets",
         [](Project& p) {
             p.swing = 37;
             for (int s = 0; s < 16; ++s)
                 on(p, 60, 0, s);
             lane(p, 60, 1).speed = Speed::Div2;
             // Repeats and stretches on lanes of other speeds, so swing has to be right for ticks
             // that are longer or shorter than a 16th, and for repeats inside them.
             on(p, 60, 1, 1).repeats = 3;
             on(p, 60, 1, 2).stretch = 3;
             lane(p, 60, 2).speed = Speed::Mul3;
             on(p, 60, 2, 1).repeats = 2;
         }},
        {"lane shifts both ways",
         [](Project& p) {
             p.lanes[0].shiftMs = 10.0;
             // At 48 kHz 7.3 ms is 350.4 samples, so this shift also tests the rounding.
             p.lanes[1].shiftMs = -7.3;
             p.lanes[2].shiftMs = 50.0;
             for (int i = 0; i < 3; ++i)
                 for (int s = 0; s < 16; s += 3)
                     on(p, 60, i, s).repeats = uint8_t(1 + s % 3);
         }},
        {"a chain through next and master",
         [](Project& p) {
             // The patterns run 60, 61, 62 and back to 60. Pattern 61 gets its length from its
             // master and the other two from their lanes.
             p.patterns[60].next = 61;
             p.patterns[61].next = 62;
             p.patterns[61].master = 6;
             p.patterns[62].next = 60;
             lane(p, 60, 0).length = 5;
             on(p, 60, 0, 0);
             // Step 4 is the last of five, so its stretch of 3 reaches past the end of the lane.
             on(p, 60, 0, 4).stretch = 3;
             on(p, 61, 1, 0).repeats = 2;
             on(p, 61, 1, 3);
             lane(p, 62, 2).speed = Speed::Mul2;
             lane(p, 62, 2).length = 7;
             on(p, 62, 2, 6);
         }},
        {"master length restarts lanes of 3 and 4",
         [](Project& p) {
             // In a pass of 16 the lane of 4 fits four times, but the lane of 3 runs five times
             // and one step more. The restart then cuts its sixth cycle after the first step.
             p.patterns[60].master = 16;
             lane(p, 60, 0).length = 3;
             lane(p, 60, 1).length = 4;
             on(p, 60, 0, 0);
             on(p, 60, 0, 2);
             on(p, 60, 1, 0);
             on(p, 60, 1, 3);
         }},
        {"a master shorter than the lanes cuts them",
         [](Project& p) {
             // Only steps 0 to 4 are reached before the pass ends, although all 16 are on.
             p.patterns[60].master = 5;
             for (int s = 0; s < 16; ++s)
                 on(p, 60, 0, s).repeats = 2;
         }},
        {"short notes cut by the next hit",
         [](Project& p) {
             p.noteLength = NoteLength::Short;
             lane(p, 60, 0).speed = Speed::Mul4;
             for (int s = 0; s < 16; ++s)
                 on(p, 60, 0, s);
             on(p, 60, 1, 0);
             on(p, 60, 1, 5).repeats = 3;
         }},
        {"short notes that end where another lane's notes start",
         [](Project& p) {
             p.noteLength = NoteLength::Short;
             for (int s = 0; s < 16; ++s)
                 on(p, 60, 0, s);
             lane(p, 60, 1).speed = Speed::Mul2;
             for (int s = 1; s < 16; s += 2)
                 on(p, 60, 1, s);
         }},
        {"stretches beyond 16 play every repeat",
         [](Project& p) {
             // At four steps to a 16th, 64 steps last 64 * 1500 = 96000 samples, which is four
             // quarter notes for a single hit.
             lane(p, 60, 0).length = 64;
             lane(p, 60, 0).speed = Speed::Mul4;
             Step& a = on(p, 60, 0, 0);
             a.stretch = 64;
             a.repeats = 8;
             lane(p, 60, 1).length = 64;
             lane(p, 60, 1).speed = Speed::Mul4;
             Step& b = on(p, 60, 1, 0);
             b.stretch = 32;
             b.repeats = 4;
             on(p, 60, 1, 32).stretch = 32;
         }},
        {"mute, solo, and solo of a hidden lane",
         [](Project& p) {
             p.visibleLanes = 4;
             // Bit i stands for lane i. With 4 visible lanes, bit 10 is the solo of a hidden one,
             // while lanes 2 and 3 are soloed in plain sight.
             p.muted = 1u << 1;
             p.soloed = (1u << 2) | (1u << 3) | (1u << 10);
             for (int i = 0; i < 5; ++i)
                 on(p, 60, i, i);
         }},
        {"a solo bit of a hidden lane silences nothing",
         [](Project& p) {
             // No visible lane is soloed here, so the lanes must sound as if there were no solo at
             // all.
             p.soloed = 1u << 10;
             for (int i = 0; i < 6; ++i)
                 on(p, 60, i, i);
         }},
        {"odd tempo and sample rate", [](Project& p) {
             // At 97 bpm and 44.1 kHz a quarter note is about 27278.35 samples, so hardly a tick
             // falls on a whole sample and errors of rounding would add up.
             p.swing = 11;
             lane(p, 60, 0).speed = Speed::Mul2_3;
             for (int s = 0; s < 16; s += 2)
                 on(p, 60, 0, s).repeats = 3;
             p.lanes[0].shiftMs = 3.3;
         }, 97.0, 44100.0},
    };
}

TEST(NoteGeneration, MatchesTheReferenceComputation)
{
    for (const Scenario& c : scenarios()) {
        Project project;
        c.build(project);
        // Sixteen quarter notes, or 384000 samples at the usual tempo and rate: four rounds of a
        // lane with 16 steps at speed 1.
        const int64_t total = int64_t(16 * c.sampleRate * 60.0 / c.tempo);
        const std::vector<PlayedNote> expected = test::referenceNotes(project, 60, c.sampleRate, c.tempo, total);
        // Without this, a scenario that plays nothing would match an engine that plays nothing.
        ASSERT_FALSE(expected.empty()) << c.what;
        EXPECT_EQ(expected, sortedNotes(test::pairNotes(playChain(project, total, {64}, c.tempo, c.sampleRate))))
            << c.what;
    }
}

// Block boundaries on every note and one sample either side, so that some fall inside ratchets and on pass ends.
std::vector<int> splitsAround(const std::vector<PlayedNote>& notes, int64_t total)
{
    // Notes at 0 and 100 give the cuts -1, 0, 1, 99, 100 and 101, and from them blocks of 1, 98, 1
    // and 1 samples. Cuts at or before the current position, such as -1, 0 and doubles, are passed
    // over, so no block is empty.
    std::vector<int64_t> cuts;
    for (const PlayedNote& n : notes)
        for (int64_t d : {-1, 0, 1})
            cuts.push_back(n.on + d);
    cuts.push_back(total);
    std::sort(cuts.begin(), cuts.end());
    std::vector<int> sizes;
    int64_t at = 0;
    for (int64_t cut : cuts)
        if (cut > at) {
            // A block is at most 4096 samples long, so a longer gap is not crossed in one block.
            sizes.push_back(int(std::min<int64_t>(cut - at, 4096)));
            at += sizes.back();
        }
    return sizes;
}

TEST(NoteGeneration, OutputDoesNotDependOnBlockSizes)
{
    // A fixed seed gives the same block sizes in every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<int> randomSizes;
    for (int i = 0; i < 500; ++i)
        randomSizes.push_back(1 + int(random() % 700));
    // Single samples through the first half quarter note, where every scenario starts, then 64.
    std::vector<int> singleSamples(12000, 1);
    // Adds 2000 blocks of 64. Together that is 140000 samples, more than any scenario plays here,
    // so the list does not start again with its single samples.
    singleSamples.resize(12000 + 2000, 64);
    for (const Scenario& c : scenarios()) {
        Project project;
        c.build(project);
        const int64_t total = int64_t(4 * c.sampleRate * 60.0 / c.tempo);
        // Compares the raw events in the order they came, without pairing or sorting, so the order
        // within one sample must not depend on the blocks either.
        const std::vector<Played> expected = playChain(project, total, {64}, c.tempo, c.sampleRate);
        const std::vector<std::vector<int>> splits = {
            singleSamples, {7}, {512}, {4096}, {4096, 1, 13}, randomSizes,
            splitsAround(test::referenceNotes(project, 60, c.sampleRate, c.tempo, total), total)};
        for (const std::vector<int>& sizes : splits)
            EXPECT_EQ(expected, playChain(project, total, sizes, c.tempo, c.sampleRate))
                << c.what << ", first block " << sizes[0];
    }
}

struct OffsetCase {
    const char* what;
    int swing;
    double shiftMs;
    int offset;
};

// Step 1 is due 6000 samples after the trigger. Swing 50 makes it 1500 later, a quarter of the
// step, and a shift of 10 ms adds 10 * 48 = 480.
TEST(NoteGeneration, TickOffsets)
{
    const OffsetCase cases[] = {
        {"tick 1 at 120 bpm and 48 kHz", 0, 0.0, 6000},
        {"swing 50", 50, 0.0, 7500},
        {"shift of +10 ms", 0, 10.0, 6480},
    };
    for (const OffsetCase& c : cases) {
        Project project;
        project.swing = c.swing;
        project.lanes[0].shiftMs = c.shiftMs;
        on(project, 60, 0, 1);
        Session s(project);
        // Long enough for tick 1 in each case, and it ends before that note does, so the note-on
        // is the only event.
        const std::vector<MidiEvent> out = s.block(12000, {noteOn(0, 60)});
        ASSERT_EQ(1u, out.size()) << c.what;
        EXPECT_EQ(c.offset, out[0].sampleOffset) << c.what;
    }
}

// A shift of -10 ms puts the first hit 480 samples before the trigger, where it can't be played
// any more. It must be left out and not moved to sample 0.
TEST(NoteGeneration, HitShiftedBeforeTheTriggerIsNotPlayed)
{
    Project project;
    project.lanes[0].shiftMs = -10.0;
    on(project, 60, 0, 0);
    Session s(project);
    EXPECT_TRUE(s.block(4 * 24000 - 1000, {noteOn(0, 60)}).empty());
    // The next cycle starts at 96000 and its hit is due at 95520. This block starts at 95000, so
    // the offset is 520.
    const std::vector<MidiEvent> out = s.block(1000);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(4 * 24000 - 480 - (4 * 24000 - 1000), out[0].sampleOffset) << "the next cycle plays, 480 early";
}

// The two patterns take turns with passes of 4 quarter notes, counted from 0, so pattern 60 has
// the even passes and 61 the odd ones. Pass 250001 starts at 1000004 quarter notes.
TEST(NoteGeneration, LongRunningChainIsLocatedAndFollowed)
{
    Project project;
    project.patterns[60].next = 61;
    project.patterns[61].next = 60;
    on(project, 60, 0, 0);
    on(project, 61, 1, 0);
    Session s(project);
    s.block(64, {noteOn(0, 60)});
    // Hours later, after a jump forward: pass 250001 of 4 quarter notes is pattern 61.
    s.jumpTo(1e6 + 4.0 - 0.01);
    const std::vector<MidiEvent> out = s.block(480);
    EXPECT_EQ(61, s.engine().playingPattern());
    // The jump lands 0.01 of a quarter note, or 240 samples, before that pass. The note begun
    // before the jump is ended at once, and the hit of pattern 61 follows at 240.
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9), noteOn(240, 37, 127, 9)}), out);
}

// An edit to lane 0 and where its next hit must then fall, counted from the trigger.
struct EditCase {
    const char* what;
    void (*edit)(PatternLane&);
    int64_t nextHit; // sample of the first hit after the edit
};

TEST(NoteGeneration, EditedLanesPlayFromTheNextBlock)
{
    // Lane 0 hits at steps 0 and 8, a tick every 6000 samples; the edit lands after tick 1.
    const EditCase cases[] = {
        {"unchanged", [](PatternLane&) {}, 8 * 6000},
        {"a step moved",
         [](PatternLane& l) {
             l.steps[8].on = 0;
             l.steps[4].on = 1;
         },
         4 * 6000},
        {"reversed", [](PatternLane& l) { l.direction = Direction::Reverse; }, 7 * 6000},
        {"shortened", [](PatternLane& l) { l.length = 4; }, 4 * 6000},
        {"stretched over the next hit", [](PatternLane& l) { l.steps[0].stretch = 9; }, 16 * 6000},
    };
    for (const EditCase& c : cases)
        for (int publishes : {1, 2}) {
            Project project;
            on(project, 60, 0, 0);
            on(project, 60, 0, 8);
            Session s(project);
            s.block(12000, {noteOn(0, 60)});
            c.edit(lane(project, 60, 0));
            // Publishing twice without a block in between must have the same effect as once.
            for (int i = 0; i < publishes; ++i)
                s.engine().publish(project);
            // Plays on to sample 102000, past tick 16 at 96000, the latest hit that a case
            // expects.
            const std::vector<PlayedNote> notes = test::pairNotes(s.play(17 * 6000 - 12000, {64}));
            ASSERT_FALSE(notes.empty()) << c.what;
            EXPECT_EQ(c.nextHit, notes[0].on) << c.what << ", published " << publishes << " times";
        }
}

// The note from the first block is still sounding when the change arrives at offset 100. Its
// note-off must come right there, in the middle of the block, and not at the end of the block or
// of the step.
TEST(NoteGeneration, MutedLaneIsCutAtTheNextRange)
{
    Project project;
    on(project, 60, 0, 0);
    Session s(project);
    s.block(64, {noteOn(0, 60)});
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(100, 36, 9)}), s.block(200, {}, {ParamChange{100, 1, 0, 1}}));
}

TEST(NoteGeneration, SplitMixFinaliserMatchesPublishedOutputs)
{
    // The first outputs of SplitMix64 seeded with 0.
    EXPECT_EQ(0xE220A8397B1DCDAFull, splitMix64(kGoldenGamma));
    // SplitMix64 adds the constant to its state before each output, so with seed 0 output n is the
    // finaliser of n times the constant. The product wraps modulo 2^64.
    EXPECT_EQ(0x6E789E6AA1B965F4ull, splitMix64(2 * kGoldenGamma));
}

// Onsets of lane 0 of pattern 60 hitting every 16th for 100 bars with this probability.
std::vector<int64_t> onsetsWithProbability(int probability, uint64_t seed)
{
    Project project;
    // Makes each bar a pass of its own, so the 100 bars are passes 0 to 99, as onsetsByTheRoll
    // counts them.
    project.patterns[60].master = 16;
    for (int s = 0; s < 16; ++s)
        on(project, 60, 0, s).probability = uint8_t(probability);
    Session s(project, seed);
    std::vector<int64_t> onsets;
    // 400 quarter notes are 100 bars of 16 hits, so up to 1600 onsets come back.
    for (const PlayedNote& n : test::pairNotes(s.play(24000 * 400, {4096}, {{0, noteOn(0, 60)}})))
        onsets.push_back(n.on);
    return onsets;
}

TEST(NoteGeneration, ProbabilityPlaysItsShare)
{
    // At 100 every hit plays, which gives all 1600. At 1 the mean is 16 and at 30 it is 480, with
    // a standard deviation of about 18, so the margin of 75 is some four deviations wide. The
    // seeds are fixed, so the counts do not vary between runs.
    EXPECT_EQ(1600u, onsetsWithProbability(100, 1).size());
    const size_t rare = onsetsWithProbability(1, 1).size();
    EXPECT_GE(rare, 3u);
    EXPECT_LE(rare, 35u);
    const size_t some = onsetsWithProbability(30, 2).size();
    EXPECT_GE(some, 480u - 75u);
    EXPECT_LE(some, 480u + 75u);
    EXPECT_NE(onsetsWithProbability(30, 2), onsetsWithProbability(30, 3)) << "the seed changes the choices";
}

// The decision written out from its definition: the SplitMix64 finaliser over the seed, the trigger count, the
// lane, the tick and the pass, and the tick plays exactly when the roll modulo 100 lies below the probability.
std::vector<int64_t> onsetsByTheRoll(int probability, uint64_t seed)
{
    // The finaliser is spelled out here instead of calling splitMix64, so that a change to the
    // engine's function can't change both sides of the comparison.
    const auto mix = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    const uint64_t g = 0x9E3779B97F4A7C15ull;
    // The session is triggered once, so its chain has the count 1.
    const uint64_t triggerCount = 1;
    const uint64_t lane = 0;
    // Read from the inside out: the seed is mixed first, then the trigger count goes in, then the
    // lane, with the constant added before each mix. The order matters, as another nesting gives
    // other rolls.
    const uint64_t laneMix = mix((mix((triggerCount ^ mix(seed + g)) + g) ^ lane) + g);
    std::vector<int64_t> onsets;
    // The pass is moved up by 20 bits so that it can't overlap the tick. Pass 2, tick 3 starts at
    // 2 * 96000 + 3 * 6000 = 210000. Going through passes and then ticks gives the onsets in
    // rising order, as the engine plays them.
    for (uint64_t pass = 0; pass < 100; ++pass)
        for (uint64_t tick = 0; tick < 16; ++tick)
            if (mix(((tick + (pass << 20)) ^ laneMix) + g) % 100 < uint64_t(probability))
                onsets.push_back(int64_t(pass * 96000 + tick * 6000));
    return onsets;
}

TEST(NoteGeneration, ProbabilityPlaysExactlyTheTicksWhoseRollIsBelowIt)
{
    // The two ends, 1 and 99, would show a comparison that is off by one, such as "at most" in
    // place of "below".
    for (const int probability : {1, 37, 99})
        for (const uint64_t seed : {uint64_t(1), uint64_t(0xC0FFEE)})
            EXPECT_EQ(onsetsByTheRoll(probability, seed), onsetsWithProbability(probability, seed))
                << "probability " << probability << ", seed " << seed;
}

// A master length of one 16th without a next pattern is a pass of one 16th: every lane starts again at its first
// step after each 16th, and does not run on as an endless pass would.
TEST(NoteGeneration, MasterLengthOneRestartsEveryLaneEachSixteenth)
{
    Project project;
    project.visibleLanes = 2;
    project.patterns[60].master = 1;
    on(project, 60, 0, 0).velocity = 100;
    on(project, 60, 0, 1).velocity = 50;
    lane(project, 60, 1).speed = Speed::Mul4;
    // At four steps to a 16th the pass ends after step 3, so the fifth step, with velocity 50,
    // must never be heard. Without the restart it would follow the 40.
    lane(project, 60, 1).length = 5;
    for (int st = 0; st < 5; ++st)
        on(project, 60, 1, st).velocity = uint8_t(10 * (st + 1));
    Session s(project);
    std::vector<int> lane0, lane1;
    // Three 16ths make three passes. The notes are told apart by lane 0's note number.
    for (const PlayedNote& n : test::pairNotes(s.play(6000 * 3, {64}, {{0, noteOn(0, 60)}})))
        (n.note == project.lanes[0].note ? lane0 : lane1).push_back(n.velocity);
    EXPECT_EQ((std::vector<int>{100, 100, 100}), lane0);
    EXPECT_EQ((std::vector<int>{10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}), lane1);
}

// A host whose position moves by less than its tick (1/1920 of a quarter note, 12.5 samples here) from where the
// block before leads only rounds it: tick 1, due at sample 6000, plays there, or half a tick from the host's
// position where that lies further. A move of a tick or more is the host's own, and taken as given.
TEST(NoteGeneration, APositionMovedByLessThanTheHostsTickIsRounding)
{
    Project project;
    for (int st = 0; st < 16; ++st)
        on(project, 60, 0, st);
    // Moves are in samples. After a move of -12 the host places the tick 13 samples after the
    // block at 5999, at 6012; half a tick (6.25) less is 6005.75, so it plays at 6006. For -6 the
    // same sum gives 5999.75, which is before 6000, so 6000 stands. A move of -20 is more than a
    // tick, and the note comes 20 samples late.
    const std::pair<double, int64_t> cases[] = {{0.0, 6000}, {0.99995, 6000}, {6.0, 6000}, {-6.0, 6000}, {-12.0, 6006},
                                                {-20.0, 6020}};
    for (const auto& [move, at] : cases) {
        Session s(project);
        s.block(64, {noteOn(0, 60)});
        // Leaves the transport at 5999, one sample before tick 1 is due, where even a small move
        // could lose the tick or play it twice.
        s.block(5999 - 64);
        s.jumpTo(s.position() + move / s.samplesPerQuarter());
        s.block(1);
        s.block(64);
        const std::vector<PlayedNote> notes = test::pairNotes(s.played);
        // One note each for ticks 0 and 1. A third would be a tick played twice, and a missing one
        // a tick skipped.
        ASSERT_EQ(notes.size(), 2u) << "move " << move;
        EXPECT_EQ(notes[1].on, at) << "move " << move;
    }
}

TEST(NoteGeneration, RatchetRepeatsShareOneDecision)
{
    Project project;
    for (int s = 0; s < 16; ++s) {
        Step& step = on(project, 60, 0, s);
        step.probability = 50;
        step.repeats = 4;
    }
    Session s(project);
    // One count for each 16th of 16 quarter notes. The four repeats of a hit start within its own
    // 6000 samples, so the division puts them in the same slot.
    std::vector<int> perTick(64);
    for (const PlayedNote& n : test::pairNotes(s.play(24000 * 16, {256}, {{0, noteOn(0, 60)}})))
        ++perTick[size_t(n.on / 6000)];
    // Both outcomes have to occur, or the check below would also pass if every hit played or none
    // did.
    EXPECT_NE(perTick.end(), std::find(perTick.begin(), perTick.end(), 0));
    EXPECT_NE(perTick.end(), std::find(perTick.begin(), perTick.end(), 4));
    for (size_t t = 0; t < perTick.size(); ++t)
        EXPECT_TRUE(perTick[t] == 0 || perTick[t] == 4) << "a hit plays all of its repeats or none, tick " << t;
}

TEST(NoteGeneration, ReportsPlayheadHitsAndTheStop)
{
    Project project;
    project.visibleLanes = 2;
    lane(project, 60, 1).direction = Direction::Reverse;
    on(project, 60, 1, 14);
    Session s(project);
    // The extra sample takes in the tick at 12000, so each lane reports three steps.
    s.play(12001, {64}, {{0, noteOn(0, 60)}});
    s.playing = false;
    s.block(64);
    std::vector<std::array<int, 3>> playhead;
    for (PlayheadEvent e; s.engine().pollPlayhead(e);)
        playhead.push_back({e.pattern, e.lane, e.step});
    // Lane 0 has no step switched on and still reports its playhead. The reversed lane starts at
    // its last step, 15. The stop is reported with pattern -1.
    const std::vector<std::array<int, 3>> expected = {
        {60, 0, 0}, {60, 1, 15}, {60, 0, 1}, {60, 1, 14}, {60, 0, 2}, {60, 1, 13}, {-1, 0, 0}};
    EXPECT_EQ(expected, playhead);
    HitEvent hit;
    // Only step 14 of lane 1 is on, reached at tick 1, so there is exactly one hit to fetch.
    ASSERT_TRUE(s.engine().pollHit(hit));
    EXPECT_EQ(60, hit.pattern);
    EXPECT_EQ(1, hit.lane);
    EXPECT_FALSE(s.engine().pollHit(hit));
    s.block(64);
    PlayheadEvent again;
    EXPECT_FALSE(s.engine().pollPlayhead(again)) << "a stopped chain reports its stop once";
}

TEST(NoteGeneration, MoreHitsThanTheReportHoldsStillSound)
{
    Project project;
    project.visibleLanes = 16;
    for (int i = 0; i < 16; ++i) {
        lane(project, 60, i).speed = Speed::Mul4;
        for (int st = 0; st < 16; ++st)
            on(project, 60, i, st).repeats = 8;
    }
    Session s(project);
    // At 300 bpm a 16th is 2400 samples and a step at this speed 600. Six whole steps fit in the
    // block, and 6 * 16 lanes * 8 repeats are 768 hits.
    s.tempo = 300.0;
    std::vector<MidiEvent> out = s.block(4096, {noteOn(0, 60)});
    // Status 0x99 is a note-on on channel 9, counted from 0.
    const auto noteOns = std::count_if(out.begin(), out.end(), [](const MidiEvent& e) { return e.status == 0x99; });
    EXPECT_GT(noteOns, 512);
    int reported = 0;
    for (HitEvent h; s.engine().pollHit(h);)
        ++reported;
    // The report holds 512 hits and the rest are missing from it, but their notes are still in the
    // output. Repeats are reported one by one, as the steps alone would not fill it.
    EXPECT_EQ(512, reported);
}

} // namespace
} // namespace cpn
