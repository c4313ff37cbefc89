/*
 * Plays random projects over random host sessions and requires the engine's output to stay the
 * same when its blocks are cut into pieces. randomProject and randomSession draw the material, run
 * plays it through a fresh engine and gathers MIDI, hits and playhead steps in a Heard, and the
 * test compares the results of two runs. The cuts are made by parameter points that have no effect
 * of their own, so a difference points to state that is not carried correctly from one piece to
 * the next. Seeds are fixed, and the cuts use a generator of their own.
 */
#include "tests/engine/EngineSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace cpn {
namespace {

using Random = std::mt19937_64;

// Both ends are included. The standard leaves the algorithm of its distributions open, so the same
// seed can give other sessions with another standard library.
int pick(Random& random, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(random);
}

bool chance(Random& random, double p)
{
    return std::bernoulli_distribution(p)(random);
}

// A project of up to eight visible lanes in patterns 60 to 63, with every feature note generation has.
Project randomProject(Random& random)
{
    Project p;
    p.visibleLanes = pick(random, 1, 8);
    p.swing = chance(random, 0.5) ? pick(random, 0, 100) : 0;
    p.noteLength = chance(random, 0.5) ? NoteLength::Short : NoteLength::Hold;
    p.triggerMode = chance(random, 0.5) ? TriggerMode::Gate : TriggerMode::Latch;
    p.patternStart = chance(random, 0.5) ? PatternStart::Bar : PatternStart::Trigger;
    p.passThrough = chance(random, 0.5);
    // At most one lane is muted and one soloed, and the bit may belong to a lane that is not
    // visible.
    p.muted = uint32_t(chance(random, 0.3) ? 1 << pick(random, 0, 7) : 0);
    p.soloed = uint32_t(chance(random, 0.2) ? 1 << pick(random, 0, 7) : 0);
    for (int i = 0; i < p.visibleLanes; ++i) {
        // Each lane has its own note, so a note in the output tells which lane played it.
        p.lanes[size_t(i)].note = uint8_t(36 + i);
        // Shifts run from -50.0 to 50.0 ms in tenths, so hits can move across a block's edge in
        // both directions.
        p.lanes[size_t(i)].shiftMs = chance(random, 0.5) ? pick(random, -500, 500) / 10.0 : 0.0;
    }
    for (int pattern = 60; pattern < 64; ++pattern) {
        Pattern& pat = p.patterns[size_t(pattern)];
        // A follower is always one of the four patterns filled here; -1 names none.
        pat.next = chance(random, 0.6) ? pick(random, 60, 63) : -1;
        pat.master = chance(random, 0.3) ? pick(random, 1, 24) : 0;
        for (int i = 0; i < p.visibleLanes; ++i) {
            PatternLane& lane = pat.lanes[size_t(i)];
            lane.length = pick(random, 1, 24);
            // The bounds are the numeric values of the enumerators drawn. One added beyond them
            // would never be tested until the bound is raised.
            lane.speed = Speed(pick(random, 0, 7));
            lane.direction = Direction(pick(random, 0, 2));
            for (int s = 0; s < lane.length; ++s) {
                if (!chance(random, 0.4))
                    continue;
                Step& step = lane.steps[size_t(s)];
                step.on = 1;
                step.velocity = uint8_t(pick(random, 1, 127));
                step.probability = uint8_t(chance(random, 0.3) ? pick(random, 1, 99) : 100);
                step.repeats = uint8_t(chance(random, 0.3) ? pick(random, 0, 8) : 1);
                step.rampStart = uint8_t(chance(random, 0.5) ? pick(random, 0, 128) : 128);
                step.rampEnd = uint8_t(chance(random, 0.5) ? pick(random, 0, 128) : 128);
                step.stretch = uint8_t(chance(random, 0.3) ? pick(random, 1, 20) : 1);
            }
        }
    }
    return p;
}

// The arguments of one process call. Both lists are kept in order of their sample offsets.
struct HostBlock {
    BlockContext context;
    std::vector<MidiEvent> input;
    std::vector<ParamChange> changes;
};

// Host blocks of 1 to 4096 samples: tempo changes, small drifts back, jitter below a sample, and input of every kind: trigger notes,
// notes outside the capture range, controllers and swing, mute and solo points.
std::vector<HostBlock> randomSession(Random& random)
{
    std::vector<HostBlock> blocks;
    // Half the sessions start at a whole quarter note up to 2^24, where a double has fewer bits
    // left for the fraction; the others start on a 16th between 0 and 16.
    double position = chance(random, 0.5) ? double(pick(random, 0, 1 << 24)) : pick(random, 0, 64) * 0.25;
    double tempo = 60.0 + pick(random, 0, 180);
    for (int b = 0; b < 40; ++b) {
        HostBlock block;
        const int frames = chance(random, 0.2) ? pick(random, 1, 16) : pick(random, 16, 4096);
        if (chance(random, 0.1))
            tempo = 60.0 + pick(random, 0, 180);
        // A drift goes back by 0.001 to 0.04 quarter notes, a size that BlockProcessingTest shows
        // is not taken as a jump. Jitter stays within 0.4 of a sample either way.
        if (chance(random, 0.1))
            position -= pick(random, 1, 40) / 1000.0;
        else if (chance(random, 0.5))
            position += pick(random, -40, 40) / 100.0 / (48000.0 * 60.0 / tempo); // jitter within a sample
        BlockContext& c = block.context;
        c.sampleRate = 48000.0;
        c.numSamples = frames;
        c.playing = true;
        c.tempo = tempo;
        c.ppqValid = true;
        c.ppqPos = position;
        c.barValid = true;
        // floor also holds below zero: a session that starts at 0 and drifts back to -0.01 gets
        // the bar at -4.
        c.barStartPpq = std::floor(position / 4.0) * 4.0;
        const int events = chance(random, 0.5) ? pick(random, 0, 12) : 0;
        std::vector<int> offsets;
        for (int e = 0; e < events; ++e)
            offsets.push_back(pick(random, 0, frames - 1));
        std::sort(offsets.begin(), offsets.end());
        for (int offset : offsets) {
            const int kind = pick(random, 0, 3);
            // About three in ten note-ons get velocity 0 and so act as note-offs.
            const uint8_t velocity = uint8_t(chance(random, 0.7) ? pick(random, 1, 127) : 0);
            if (kind == 0)
                block.input.push_back({offset, uint8_t(0x90 + pick(random, 0, 1)), uint8_t(pick(random, 60, 63)),
                                       velocity});
            else if (kind == 1)
                block.input.push_back({offset, 0x80, uint8_t(pick(random, 60, 63)), 0});
            else if (kind == 2)
                block.input.push_back({offset, 0x90, uint8_t(pick(random, 30, 50)), velocity});
            else
                block.input.push_back({offset, uint8_t(0xB0 + pick(random, 0, 15)), 7, uint8_t(pick(random, 0, 127))});
        }
        const int points = chance(random, 0.3) ? pick(random, 1, 4) : 0;
        for (int e = 0; e < points; ++e) {
            const uint8_t kind = uint8_t(pick(random, 0, 2));
            // Kind 0 takes a value from 0 to 100 and no lane; the other kinds take a lane and an
            // on or off value. Braces evaluate from left to right, so the draws come in a fixed
            // order.
            block.changes.push_back({pick(random, 0, frames - 1), kind, kind ? pick(random, 0, 7) : 0,
                                     kind ? pick(random, 0, 1) : pick(random, 0, 100)});
        }
        // Two points at one offset may set the same lane to opposite values, so the order in which
        // they were drawn has to survive the sort.
        std::stable_sort(block.changes.begin(), block.changes.end(),
                         [](const ParamChange& a, const ParamChange& b) { return a.sampleOffset < b.sampleOffset; });
        blocks.push_back(block);
        position += frames / (48000.0 * 60.0 / tempo);
    }
    return blocks;
}

struct Heard {
    std::vector<test::Played> midi;
    std::vector<std::array<int, 2>> hits;
    // Reported piece by piece: the order across lanes follows the pieces, and a swung last tick of a pass can
    // come after the next pass's first; what each lane reports stays.
    std::map<int, std::vector<int>> playheadByLane;

    bool operator==(const Heard& other) const = default;
};

// A mute point of lane 15, which no visible lane is, cuts the piece it falls in and changes nothing; some blocks
// are cut at every sample for a stretch.
// Publishing the project again before every block makes the engine forget what it learnt of its lanes' ticks in
// the block before, so that what it carries over is checked too.
Heard run(const Project& project, const std::vector<HostBlock>& session, Random* cuts, bool republish = false)
{
    // A new engine with the same seed for each run, so that nothing is left over from the run
    // before and the dice start alike.
    const auto engine = std::make_unique<Engine>(test::kSeed);
    engine->publish(project);
    Heard heard;
    std::vector<MidiEvent> out(2048);
    int64_t clock = 0;
    for (const HostBlock& block : session) {
        if (republish)
            engine->publish(project);
        std::vector<ParamChange> changes = block.changes;
        const int frames = block.context.numSamples;
        // The cuts are added to a copy, so the session stays as it was for the next run.
        if (cuts) {
            for (int i = pick(*cuts, 0, 6); i > 0; --i)
                changes.push_back({pick(*cuts, 0, frames - 1), 1, 15, pick(*cuts, 0, 1)});
            // The stretch puts a point on up to 48 samples in a row and ends early at the block's
            // end, which gives pieces one sample long.
            if (chance(*cuts, 0.2))
                for (int at = pick(*cuts, 0, frames - 1), n = 0; at < frames && n < 48; ++at, ++n)
                    changes.push_back({at, 1, 15, 0});
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const ParamChange& a, const ParamChange& b) { return a.sampleOffset < b.sampleOffset; });
        const int count = engine->process(block.context, block.input.data(), int(block.input.size()), changes.data(),
                                          int(changes.size()), out.data(), int(out.size()));
        for (int i = 0; i < count; ++i)
            heard.midi.push_back({clock + out[size_t(i)].sampleOffset, out[size_t(i)].status, out[size_t(i)].data1,
                                  out[size_t(i)].data2});
        // The queues are emptied after each block, so reports do not pile up over the session.
        for (HitEvent h; engine->pollHit(h);)
            heard.hits.push_back({h.pattern, h.lane});
        for (PlayheadEvent p; engine->pollPlayhead(p);)
            heard.playheadByLane[p.pattern * 16 + p.lane].push_back(p.step);
        clock += block.context.numSamples;
    }
    // After sorting, the comparison covers which steps a lane reported and how often, but not
    // their order.
    for (auto& [lane, steps] : heard.playheadByLane)
        std::sort(steps.begin(), steps.end());
    return heard;
}

TEST(CutInvariance, CuttingABlockAnywhereChangesNothing)
{
    Random random(21);
    int silent = 0;
    for (int session = 0; session < 150; ++session) {
        const Project project = randomProject(random);
        const std::vector<HostBlock> blocks = randomSession(random);
        const Heard whole = run(project, blocks, nullptr);
        silent += whole.midi.empty() ? 1 : 0;
        // Drawing cuts from the main generator would change the projects and sessions that follow.
        Random cuts{uint64_t(session)};
        const Heard cut = run(project, blocks, &cuts);
        ASSERT_EQ(whole.midi, cut.midi) << "session " << session;
        ASSERT_EQ(whole.hits, cut.hits) << "session " << session;
        ASSERT_EQ(whole.playheadByLane, cut.playheadByLane) << "session " << session;

        // A newly published project replaces the values set by automation. With points left in,
        // the republishing run would rightly sound different, so both runs go without them.
        std::vector<HostBlock> withoutPoints = blocks;
        for (HostBlock& block : withoutPoints)
            block.changes.clear();
        ASSERT_EQ(run(project, withoutPoints, nullptr, true), run(project, withoutPoints, nullptr))
            << "session " << session;
    }
    // Silent runs compare as equal whatever the engine does, so more than nine in ten of the 150
    // sessions have to produce MIDI.
    EXPECT_LT(silent, 15) << "most sessions play";
}

} // namespace
} // namespace cpn
