#include "tests/engine/EngineSession.h"
#include "tests/engine/HeaviestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace cpn {
namespace {

using test::noteOff;
using test::noteOn;
using test::Played;
using test::Session;

int soundingAtEnd(const std::vector<Played>& played)
{
    std::map<int, bool> sounding;
    for (const Played& p : played)
        if ((p.status & 0xE0) == 0x80)
            sounding[(p.status & 0x0F) * 128 + p.data1] = (p.status & 0xF0) == 0x90 && p.data2 > 0;
    return int(std::count_if(sounding.begin(), sounding.end(), [](const auto& s) { return s.second; }));
}

// Per note and channel the engine's notes alternate on and off; a note-on while the note sounds, or a note-off
// for a note that does not, is a fault, and so is a note left sounding at the end.
::testing::AssertionResult everyNoteEnds(const std::vector<Played>& played)
{
    std::map<int, bool> sounding;
    for (const Played& p : played) {
        const bool on = (p.status & 0xF0) == 0x90 && p.data2 > 0;
        const bool off = (p.status & 0xF0) == 0x80 || ((p.status & 0xF0) == 0x90 && p.data2 == 0);
        if (!on && !off)
            continue;
        bool& now = sounding[(p.status & 0x0F) * 128 + p.data1];
        if (on == now)
            return ::testing::AssertionFailure() << (on ? "a second note-on" : "a note-off without a note")
                                                 << " for note " << int(p.data1) << " at sample " << p.sample;
        now = on;
    }
    for (const auto& [note, on] : sounding)
        if (on)
            return ::testing::AssertionFailure() << "note " << note % 128 << " still sounds";
    return ::testing::AssertionSuccess();
}

// Blocks with the output nearly or wholly full: note-ons are dropped, never a note-off that a sounding note is
// owed, and a note whose note-off found no room ends in the next block. While the capacity stays, no more notes
// sound after a block than the next block has room to end.
TEST(BoundedBlocks, AFullOutputLeavesNoNoteSounding)
{
    const std::vector<std::vector<int>> capacities = {{0}, {1}, {6}, {9}, {2, 0, 5}, {7, 3, 0, 0, 16}, {40, 1}};
    for (const std::vector<int>& sizes : capacities) {
        Session s(test::heaviestProject());
        std::vector<Played> played;
        std::vector<MidiEvent> out(2048);
        const auto block = [&](int frames, int capacity, const std::vector<MidiEvent>& input) {
            const int count = s.engine().process(s.context(frames), input.data(), int(input.size()), nullptr, 0,
                                                 out.data(), capacity);
            ASSERT_LE(count, capacity);
            for (int i = 0; i < count; ++i)
                played.push_back({s.clock + out[size_t(i)].sampleOffset, out[size_t(i)].status, out[size_t(i)].data1,
                                  out[size_t(i)].data2});
            s.advance(frames);
            if (s.playing && sizes.size() == 1) {
                ASSERT_LE(soundingAtEnd(played), capacity);
            }
        };
        block(64, sizes[0], {noteOn(0, 60)});
        for (int i = 0; i < 300; ++i)
            block(64, sizes[size_t(i) % sizes.size()], {});
        s.playing = false;
        block(64, 0, {});
        block(64, 2048, {});
        EXPECT_TRUE(everyNoteEnds(played)) << "first capacity " << sizes[0];
    }
}

// A host position so large that it has lost its fraction, or a tempo so high that a block spans millions of
// steps, finishes the block: such a position counts as not given, and a lane walks no more steps in one piece
// than the output could ever hold.
TEST(BoundedBlocks, HugePositionsAndTemposFinish)
{
    struct Case {
        const char* what;
        double position;
        double tempo;
        bool given;
    };
    const Case cases[] = {
        {"position 1e25", 1e25, 120.0, false},
        {"position 1e22", 1e22, 120.0, false},
        {"position -1e22", -1e22, 120.0, false},
        {"position not a number", std::numeric_limits<double>::quiet_NaN(), 120.0, false},
        {"position just below 2^32", 4294967296.0 - 8.0, 120.0, true},
        {"tempo 1e10", 0.0, 1e10, true},
        {"tempo 1e12", 0.0, 1e12, true},
    };
    for (const Case& c : cases) {
        Session s(test::heaviestProject());
        s.tempo = c.tempo;
        s.barValid = false;
        s.jumpTo(c.position);
        EXPECT_EQ(c.given, !s.block(4096, {noteOn(0, 60)}).empty()) << c.what;
        for (int i = 0; i < 3; ++i)
            s.block(4096);
        EXPECT_EQ(c.given, s.engine().playingPattern() >= 0) << c.what;
        s.playing = false;
        s.block(64);
        EXPECT_TRUE(everyNoteEnds(s.played)) << c.what;
    }
}

// Whatever transport a host reports (any finite tempo, position and meter, at either end of the sample rates the
// plug-in takes) and whatever a project holds (shifts of a second), every conversion on the audio thread stays in
// range, which the sanitizer build checks, and no note is left sounding. Standalone play records at such a tempo.
TEST(BoundedBlocks, HostileTransportsConvertNothingOutOfRange)
{
    struct Block {
        double sampleRate;
        double tempo;
        double position;
        int numerator;
    };
    const double most = std::numeric_limits<double>::max();
    const double least = std::numeric_limits<double>::denorm_min();
    const double edge = Engine::kLargestPosition;
    const std::vector<std::vector<Block>> sessions = {
        {{1536000.0, most, 0.0, 4}, {1536000.0, most, 0.0, 4}, {1536000.0, 1.0, 0.0, 4}, {1536000.0, 1.0, 0.0, 4}},
        {{1000.0, 1e300, 0.0, 4}, {1000.0, 1e-300, 1.0, 4}, {1000.0, least, 2.0, 4}},
        {{1536000.0, 1.0, edge, 4}, {1536000.0, 1.0, -edge, 4}, {1536000.0, 1.0, edge - 1.0, 4}},
        {{48000.0, 1e15, edge, 1}, {48000.0, 1e15, 0.0, std::numeric_limits<int>::max()}},
        {{1536000.0, 1e300, -edge, 7}, {1000.0, 1.0, edge, 7}},
    };
    Project project = test::heaviestProject();
    project.noteStartLookup = true;
    for (int lane = 0; lane < kNumLanes; ++lane)
        project.lanes[size_t(lane)].shiftMs = lane % 2 ? 1000.0 : -1000.0;
    NoteTimeline timeline;
    timeline.notes = {{60, -1e300, 1e300, 0.0}};
    for (size_t i = 0; i < sessions.size(); ++i) {
        for (bool standalone : {false, true}) {
            Session s(project);
            s.engine().publishTimeline(timeline);
            if (standalone) {
                s.engine().requestStandalone(true, 60);
                s.engine().setRecordArm(true);
            }
            s.playing = !standalone;
            for (const Block& b : sessions[i]) {
                s.sampleRate = b.sampleRate;
                s.tempo = b.tempo;
                s.timeSigNum = b.numerator;
                s.jumpTo(b.position);
                s.block(4096,
                        {noteOn(0, 60), noteOn(1, 36), noteOff(3, 36), noteOn(7, 61), noteOn(4000, 37),
                         noteOff(4001, 37)},
                        {{5, 0, 0, 80}, {9, 1, 3, 1}, {2000, 2, 4, 1}});
            }
            s.engine().requestStandalone(false, 60);
            s.playing = false;
            s.block(64);
            // A recorded note passes and may sound beside its lane's: every note-on still gets its note-off.
            std::map<int, int> sounding;
            for (const Played& p : s.played)
                if ((p.status & 0xE0) == 0x80)
                    sounding[p.data1] += (p.status & 0xF0) == 0x90 && p.data2 > 0 ? 1 : -1;
            for (const auto& [note, count] : sounding)
                EXPECT_EQ(count, 0) << "note " << note << ", session " << i << (standalone ? ", standalone" : "");
        }
    }
}

// What a lane walks in one block is capped for the whole block, yet an ordinary block cut at every sample (a swing
// point that keeps the swing cuts a piece and changes nothing) plays and reports what the whole block does; at 1 kHz
// and 999 beats per minute a step lasts less than four samples, and every piece walks its lanes afresh.
TEST(BoundedBlocks, ABlockCutAtEverySamplePlaysAsTheWholeBlock)
{
    struct Heard {
        std::vector<Played> played;
        std::map<int, std::vector<int>> playheadByLane;
        bool operator==(const Heard&) const = default;
    };
    struct Case {
        double sampleRate;
        double tempo;
        int frames;
    };
    Project project = test::heaviestProject();
    project.visibleLanes = 4;
    for (int pattern : {60, 61})
        for (PatternLane& lane : project.patterns[size_t(pattern)].lanes)
            for (Step& step : lane.steps)
                step.repeats = 1;
    const auto play = [&project](const Case& c, bool cut) {
        Session s(project);
        s.sampleRate = c.sampleRate;
        s.tempo = c.tempo;
        std::vector<ParamChange> points;
        for (int offset = 0; cut && offset < c.frames; ++offset)
            points.push_back({offset, 0, 0, project.swing});
        Heard heard;
        for (int i = 0; i < 24; ++i) {
            const std::vector<MidiEvent> trigger = {noteOn(0, 60)};
            // Far from full, so no event is dropped.
            EXPECT_LT(s.block(c.frames, i == 0 ? trigger : std::vector<MidiEvent>{}, points).size(), 1500u);
            for (PlayheadEvent p; s.engine().pollPlayhead(p);)
                heard.playheadByLane[p.pattern * 16 + p.lane].push_back(p.step);
        }
        for (auto& [lane, steps] : heard.playheadByLane)
            std::sort(steps.begin(), steps.end());
        heard.played = s.played;
        return heard;
    };
    for (const Case& c : {Case{48000.0, 120.0, 1024}, Case{48000.0, 999.0, 1024}, Case{1000.0, 999.0, 512}}) {
        const Heard whole = play(c, false);
        EXPECT_GT(whole.played.size(), 50u) << c.sampleRate << " Hz, " << c.tempo << " bpm";
        EXPECT_EQ(whole, play(c, true)) << c.sampleRate << " Hz, " << c.tempo << " bpm";
    }
}

} // namespace
} // namespace cpn
