#include "tests/engine/EngineSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cpn {
namespace {

using test::noteOff;
using test::noteOn;
using test::Played;
using test::TimedEvent;

constexpr double kTicksPerQuarter = 1920.0;
constexpr int64_t kBar = 96000; // samples at 120 beats per minute and 48 kHz

// What the host does before a block: moves its position (a loop or a jump) or its tempo.
struct HostChange {
    int block = 0;
    double position = std::numeric_limits<double>::quiet_NaN();
    double tempo = 0.0;
};

// A host whose transport runs from 0 with the given changes; one that keeps its musical position in ticks, as
// Ardour does, gives every block's position rounded to the nearest 1/1920 of a quarter note.
std::vector<Played> play(const Project& project, const std::vector<TimedEvent>& input, bool rounds, int frames,
                         int blocks, const std::vector<HostChange>& changes = {})
{
    test::Session s(project);
    double position = 0.0;
    double tempo = 120.0;
    size_t next = 0;
    for (int b = 0; b < blocks; ++b) {
        for (const HostChange& change : changes) {
            if (change.block != b)
                continue;
            if (!std::isnan(change.position))
                position = change.position;
            if (change.tempo > 0.0)
                tempo = change.tempo;
        }
        BlockContext context;
        context.sampleRate = 48000.0;
        context.numSamples = frames;
        context.playing = true;
        context.tempo = tempo;
        context.ppqValid = true;
        context.ppqPos = rounds ? std::round(position * kTicksPerQuarter) / kTicksPerQuarter : position;
        context.barValid = true;
        context.barStartPpq = std::floor(context.ppqPos / 4.0 + 1e-9) * 4.0;
        std::vector<MidiEvent> events;
        for (; next < input.size() && input[next].sample < s.clock + frames; ++next) {
            MidiEvent e = input[next].event;
            e.sampleOffset = int(input[next].sample - s.clock);
            events.push_back(e);
        }
        std::vector<MidiEvent> out(2048);
        const int count = s.engine().process(context, events.data(), int(events.size()), nullptr, 0, out.data(),
                                             int(out.size()));
        for (int i = 0; i < count; ++i)
            s.played.push_back({s.clock + out[size_t(i)].sampleOffset, out[size_t(i)].status, out[size_t(i)].data1,
                                out[size_t(i)].data2});
        s.clock += frames;
        position += frames / (48000.0 * 60.0 / tempo);
    }
    return s.played;
}

// Pattern 60, one bar: the kick (note 36) on every quarter note, the first on the bar line.
Project kickOnEveryBeat()
{
    Project p;
    for (int step : {0, 4, 8, 12})
        p.patterns[60].lanes[0].steps[size_t(step)].on = 1;
    return p;
}

std::vector<int64_t> noteOnSamples(const std::vector<Played>& played)
{
    std::vector<int64_t> samples;
    for (const Played& p : played)
        if ((p.status & 0xF0) == 0x90 && p.data2 > 0)
            samples.push_back(p.sample);
    return samples;
}

// A trigger held for four bars that ends on the bar line: each beat's kick within a sample of its place, and none
// at the bar line, where the trigger ends, however the host rounds its position and cuts its blocks.
TEST(RoundedPosition, AFourBarTriggerEndingOnTheBarLinePlaysNothingThere)
{
    const std::vector<TimedEvent> trigger = {{0, noteOn(0, 60)}, {4 * kBar, noteOff(0, 60)}};
    for (int frames : {448, 512, 1000, 1152})
        for (bool rounds : {false, true}) {
            const std::vector<int64_t> hits
                = noteOnSamples(play(kickOnEveryBeat(), trigger, rounds, frames, int(5 * kBar / frames)));
            ASSERT_EQ(hits.size(), 16u) << frames << (rounds ? ", rounding host" : ", exact host");
            for (size_t beat = 0; beat < hits.size(); ++beat)
                EXPECT_NEAR(double(hits[beat]), double(beat) * 24000.0, 1.0) << frames << ", beat " << beat;
        }
}

// A host that rounds plays what an exact one does, within a sample, also where the transport loops back, jumps
// on or changes its tempo; a jump still ends the sounding notes at once.
TEST(RoundedPosition, LoopsJumpsAndTempoChangesAreFollowedAtOnce)
{
    Project project = kickOnEveryBeat();
    project.lanes[0].shiftMs = 3.7;
    project.patterns[60].lanes[1].speed = Speed::Mul3_2;
    project.patterns[60].lanes[1].steps[1].on = 1;
    project.patterns[60].lanes[1].steps[2].on = 1;
    project.swing = 30;
    const std::vector<TimedEvent> trigger = {{0, noteOn(0, 60)}};
    const std::vector<HostChange> changes = {
        {300, 4.0, 0.0},          // loops back to bar 2
        {420, 17.31, 0.0},        // jumps on
        {500, std::numeric_limits<double>::quiet_NaN(), 97.0},
        {640, std::numeric_limits<double>::quiet_NaN(), 173.5},
        {700, 17.0, 0.0},         // back into the pattern's bar, at the new tempo
    };
    const std::vector<Played> exact = play(project, trigger, false, 512, 900, changes);
    const std::vector<Played> rounded = play(project, trigger, true, 512, 900, changes);
    ASSERT_EQ(exact.size(), rounded.size());
    EXPECT_GT(exact.size(), 50u);
    for (size_t i = 0; i < exact.size(); ++i) {
        EXPECT_EQ(exact[i].status, rounded[i].status) << i;
        EXPECT_EQ(exact[i].data1, rounded[i].data1) << i;
        EXPECT_NEAR(double(exact[i].sample), double(rounded[i].sample), 1.0) << i;
    }
    for (int block : {300, 420, 700}) {
        const auto atJump = [block](const Played& p) {
            return p.sample == int64_t(block) * 512 && (p.status & 0xF0) == 0x80;
        };
        EXPECT_TRUE(std::any_of(rounded.begin(), rounded.end(), atJump)) << "notes end at the jump of block " << block;
    }
}

} // namespace
} // namespace cpn
