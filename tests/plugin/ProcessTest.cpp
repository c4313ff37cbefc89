// The audio callback as a host drives it: events in, engine, events out; bypass; audio; transport.
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"

#include "model/Project.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

namespace {

constexpr ParamID kBypass = 65536;
constexpr ParamID kMuteLane1 = 2;

// Parameter id that stands for one MIDI controller on one channel. Each channel takes 130 ids: the
// controller numbers, then 128 for channel pressure and 129 for pitch bend. proxy(3, 7) is 65538 +
// 390 + 7 = 65935, and a point on it comes out as status 0xB3 with controller 7.
ParamID proxy(int channel, int number)
{
    return ParamID(65538 + 130 * channel + number);
}

// Turns a braced list into the vector type that process() returns, so expected and actual messages
// go through the same describe() and compare as text.
std::vector<OutMidi> sent(std::initializer_list<OutMidi> messages)
{
    return messages;
}

// The notes outside the capture range (60 to 83) pass through, so they show what reached the
// engine; notes inside it are taken as triggers and never passed on.
TEST(Process, HostMidiPassesThroughTheEngineUnchanged)
{
    PluginSession session;
    Block block(64);
    // Arguments run offset, channel, pitch, velocity. Velocities scale by 127 and round, so 0.5
    // gives 63.5 and then 64, and 0.1 gives 13. Pitches are clamped to 0 to 127, so 200 comes out
    // as 127 and -3 as 0.
    block.inputEvents.events = {noteOn(1, 0, 40, 0.5f), noteOn(2, 0, 60, 1.0f), polyPressure(3, 1, 41, 0.25f),
                                noteOn(4, 2, 200, 1.0f), noteOn(5, 2, -3, 0.1f), noteOff(6, 0, 40, 0.0f),
                                noteOff(7, 0, 60, 0.0f), noteOn(8, 0, 45, 1.0f)};
    // Indexes count from 0, so this is the last event, the note 45 at offset 8. It is missing from
    // the expected list, which shows that an event the host fails to deliver is skipped without
    // disturbing the others.
    block.inputEvents.failing = {7};
    block.changes.add(proxy(3, 7), 8, 0.5);
    // Pitch bend spreads over 14 bits, low seven bits first: 0.5 of 16383 rounds to 8192, sent as
    // 0 and 64, and 1.0 is sent as 127 and 127.
    block.changes.add(proxy(4, 129), 9, 0.5);
    block.changes.add(proxy(4, 129), 10, 1.0);
    block.changes.add(proxy(5, 128), 11, 1.0);
    // The only point of this queue fails to read, so no 0xB5 message may appear.
    block.changes.add(proxy(5, 1), 12, 1.0).failing = {0};
    EXPECT_EQ(describe(session.process(block)),
              describe(sent({{1, 0x90, 40, 64},
                             {3, 0xA1, 41, 32},
                             {4, 0x92, 127, 127},
                             {5, 0x92, 0, 13},
                             {6, 0x80, 40, 0},
                             {8, 0xB3, 7, 64},
                             {9, 0xE4, 0, 64},
                             {10, 0xE4, 127, 127},
                             {11, 0xD5, 127, 0}})));
}

TEST(Process, EventsAreClampedIntoTheBlockAndKeepTheirOrder)
{
    PluginSession session;
    Block block(64);
    // Offsets are clamped to 0 to 63 before ordering: -5 becomes 0 and 9999 becomes 63. Events
    // that share an offset stay in arrival order, so 40 precedes 42 at offset 10, and the clamped
    // 41 precedes 44 at 63.
    block.inputEvents.events = {noteOn(10, 0, 40, 1.0f), noteOn(9999, 0, 41, 1.0f), noteOn(10, 0, 42, 1.0f),
                                noteOn(-5, 0, 43, 1.0f), noteOn(63, 0, 44, 1.0f)};
    EXPECT_EQ(describe(session.process(block)),
              describe(sent({{0, 0x90, 43, 127},
                             {10, 0x90, 40, 127},
                             {10, 0x90, 42, 127},
                             {63, 0x90, 41, 127},
                             {63, 0x90, 44, 127}})));
}

TEST(Process, ACallWithoutSamplesStillRunsTheEngine)
{
    PluginSession session;
    // With no frames there is no last sample to clamp to, so the note at 17 is expected at offset
    // 0.
    Block block(0);
    block.inputEvents.events = {noteOn(17, 0, 40, 1.0f)};
    EXPECT_EQ(describe(session.process(block)), describe(sent({{0, 0x90, 40, 127}})));
    block.setFrames(64);
    EXPECT_TRUE(session.process(block).empty()) << "nothing of the empty call waits for the next block";
}

TEST(Process, InputBeyondTheListsIsDropped)
{
    PluginSession session;
    Clatterpine& plugin = session.plugin();
    // One event more than the list holds. Offsets equal the loop index, so the entry at 2047
    // having offset 2047 shows that the earliest events stay and the one beyond the limit is
    // dropped.
    for (int i = 0; i < Clatterpine::kMaxMidiEvents + 1; ++i)
        plugin.addInput(i, 0x90, 40 + i % 8, 300);
    EXPECT_EQ(ClatterpineProbe::midiInCount(plugin), 2048);
    EXPECT_EQ(ClatterpineProbe::midiIn(plugin, 2047).sampleOffset, 2047);
    EXPECT_EQ(ClatterpineProbe::midiIn(plugin, 0).data2, 127) << "data bytes are clamped";

    // Points wait while the host bypasses the plug-in, up to 256 in all.
    Block block(64);
    block.changes.add(kBypass, 0, 1.0);
    session.process(block);
    // process() empties the block's lists, so each call needs its own points. Three calls offer
    // 300 points, more than the 256 that can wait.
    for (int call = 0; call < 3; ++call) {
        for (int i = 0; i < 100; ++i)
            block.changes.add(kMuteLane1, i, i % 2);
        session.process(block);
    }
    EXPECT_EQ(ClatterpineProbe::paramChangeCount(plugin), 256);
    // Index 255 is point 55 of the third call, after 200 from the first two, and 55 % 2 gives 1.
    EXPECT_EQ(ClatterpineProbe::paramChange(plugin, 255).value, 1) << "the 256th point, not a later one";
    // The first call that is no longer bypassed hands the waiting points to the engine, which
    // leaves the list empty.
    block.changes.add(kBypass, 0, 0.0);
    session.process(block);
    EXPECT_EQ(ClatterpineProbe::paramChangeCount(plugin), 0);
}

// Stopping processing drops queued MIDI, but points still wait for the next processed block.
TEST(Process, ResetDropsTheMidiAndKeepsThePoints)
{
    PluginSession session;
    Clatterpine& plugin = session.plugin();
    Block block(64);
    block.changes.add(kBypass, 0, 1.0);
    // This is the one point counted below: the bypass change in the same call takes effect at once
    // and does not join the queue.
    block.changes.add(kMuteLane1, 5, 1.0);
    session.process(block);
    // Added directly after process(), so it is still waiting when processing stops.
    plugin.addInput(3, 0x90, 40, 100);
    plugin.setProcessing(false);
    EXPECT_EQ(ClatterpineProbe::midiInCount(plugin), 0);
    EXPECT_EQ(ClatterpineProbe::paramChangeCount(plugin), 1);
    plugin.setProcessing(true);
    block.changes.add(kBypass, 0, 0.0);
    session.process(block);
    EXPECT_EQ(ClatterpineProbe::paramChangeCount(plugin), 0) << "the engine took the point";
}

TEST(Process, BypassSendsNoMidiAndPassesTheAudio)
{
    PluginSession session;
    Block block(64);
    block.fillInput(0.25f, -0.5f);
    block.changes.add(kBypass, 0, 1.0);
    block.inputEvents.events = {noteOn(1, 0, 40, 1.0f)};
    // A controller arriving as a parameter point is MIDI too, so bypass must drop it as it drops
    // the note, not queue it like the mute and swing points.
    block.changes.add(proxy(0, 7), 2, 1.0);
    EXPECT_TRUE(session.process(block).empty());
    EXPECT_EQ(block.outLeft, block.inLeft);
    EXPECT_EQ(block.outRight, block.inRight);

    block.changes.add(kBypass, 0, 0.0);
    // A different pitch from the bypassed call, so that a leftover 40, or the controller, would
    // show up in the output.
    block.inputEvents.events = {noteOn(1, 0, 41, 1.0f)};
    EXPECT_EQ(describe(session.process(block)), describe(sent({{1, 0x90, 41, 127}})))
        << "the bypassed call's MIDI is gone";
}

// Points that arrive while bypassed apply at the start of the next processed block in the order
// they came, whatever their offsets were.
TEST(Process, PointsQueuedWhileBypassedKeepTheirOrder)
{
    struct Point {
        ParamID id;
        int offset;
        double value;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Point>> bypassedCalls;
        std::vector<int> values; // the queued values, in order, all at offset 0
    };
    // Swing, id 1, is queued as a percentage, so 0.4 becomes 40. Ordering by offset would break
    // the first case, giving 0 then 1 and ending muted, and would turn the last into 1, 20, 40,
    // leaving swing at 40 instead of 20.
    const Case cases[] = {
        {"later call, earlier offset", {{{kMuteLane1, 100, 1.0}}, {{kMuteLane1, 10, 0.0}}}, {1, 0}},
        {"one call", {{{kMuteLane1, 5, 1.0}, {kMuteLane1, 40, 0.0}}}, {1, 0}},
        {"swing and a solo", {{{1, 30, 0.4}}, {{20, 3, 1.0}, {1, 9, 0.2}}}, {40, 1, 20}},
    };
    for (const Case& c : cases) {
        PluginSession session;
        Block block(64);
        block.changes.add(kBypass, 0, 1.0);
        for (const std::vector<Point>& call : c.bypassedCalls) {
            for (const Point& p : call)
                block.changes.add(p.id, p.offset, p.value);
            session.process(block);
        }
        const Clatterpine& plugin = session.plugin();
        // The loop below indexes the queue by the expected count, so a wrong count has to end the
        // test here.
        ASSERT_EQ(ClatterpineProbe::paramChangeCount(plugin), int(c.values.size())) << c.name;
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(ClatterpineProbe::paramChange(plugin, int(i)).value, c.values[i]) << c.name;
            EXPECT_EQ(ClatterpineProbe::paramChange(plugin, int(i)).sampleOffset, 0) << c.name;
        }
    }
}

// A lane muted and unmuted while bypassed plays again once processing resumes.
TEST(Process, MuteAndUnmuteWhileBypassedLeaveTheLaneAudible)
{
    cpn::Project project;
    // Trigger note 60 plays pattern 60. With each step of its first lane on, a hit is due at every
    // 16th.
    for (auto& step : project.patterns[60].lanes[0].steps)
        step.on = 1;
    // The block below has 6001 samples, and process() refuses a block larger than the size
    // announced here.
    PluginSession session(8192);
    ClatterpineProbe::engine(session.plugin()).publish(project);
    Block block(64);
    block.context.state |= ProcessContext::kPlaying;
    block.changes.add(kBypass, 0, 1.0);
    block.changes.add(kMuteLane1, 60, 1.0);
    session.process(block);
    // The unmute comes in a later call but at an earlier offset than the mute. Sorting the two by
    // offset would leave the lane muted and give no hits.
    block.changes.add(kMuteLane1, 10, 0.0);
    session.process(block);

    // The extra sample brings offset 6000 into the block, so the steps at 0 and 6000 both sound,
    // which makes the two hits expected below.
    block.setFrames(6001); // a 16th note at 120 beats per minute is 6000 samples
    block.context.projectTimeMusic = 0.0;
    block.changes.add(kBypass, 0, 0.0);
    block.inputEvents.events = {noteOn(0, 0, 60, 1.0f)};
    const std::vector<OutMidi> out = session.process(block);
    // Counts note-ons of note 36 on the tenth channel. Velocity 0 is left out because a note-on
    // with velocity 0 means note-off.
    int hits = 0;
    for (const OutMidi& m : out)
        hits += m.status == 0x99 && m.data1 == 36 && m.data2 > 0;
    EXPECT_EQ(hits, 2) << describe(out);
}

TEST(Process, AudioIsPassedThrough)
{
    struct Case {
        const char* name;
        void (*arrange)(Block&);
        float left;
        float right;
    };
    const Case cases[] = {
        {"separate buffers", [](Block&) {}, 0.25f, -0.5f},
        {"in place", [](Block& b) { b.processInPlace(); }, 0.25f, -0.5f},
        {"no inputs", [](Block& b) { b.withoutInputs(); }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        PluginSession session;
        Block block(64);
        block.fillInput(0.25f, -0.5f);
        // Neither an input value nor silence, so an output the plug-in leaves unwritten fails the
        // check, including the case without inputs, which must give 0.
        std::fill(block.outLeft.begin(), block.outLeft.end(), 9.0f);
        std::fill(block.outRight.begin(), block.outRight.end(), 9.0f);
        c.arrange(block);
        session.process(block);
        // Read through the host's own pointers, since arrange may have changed which buffers the
        // plug-in writes to.
        const float* left = block.data.outputs[0].channelBuffers32[0];
        const float* right = block.data.outputs[0].channelBuffers32[1];
        EXPECT_EQ(left[0], c.left) << c.name;
        EXPECT_EQ(left[63], c.left) << c.name;
        EXPECT_EQ(right[63], c.right) << c.name;
    }
}

TEST(Process, SixtyFourBitAudioIsPassedThrough)
{
    PluginSession session;
    ProcessSetup setup{kRealtime, kSample64, 64, 48000.0};
    session.plugin().setupProcessing(setup);
    std::vector<double> inL(64, 0.125), inR(64, -0.75), outL(64, 9.0), outR(64, 9.0);
    double* ins[] = {inL.data(), inR.data()};
    double* outs[] = {outL.data(), outR.data()};
    Block block(64);
    // The sample size in the block has to agree with the one in the setup. The 32-bit and 64-bit
    // channel pointers share a union, so the two assignments below replace the float buffers.
    block.data.symbolicSampleSize = kSample64;
    block.data.inputs[0].channelBuffers64 = ins;
    block.data.outputs[0].channelBuffers64 = outs;
    session.process(block);
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);
}

TEST(Process, ABlockLargerThanAnnouncedIsSilencedAndRefused)
{
    PluginSession session(32);
    Block block(64);
    block.fillInput(0.25f, 0.25f);
    std::fill(block.outLeft.begin(), block.outLeft.end(), 9.0f);
    block.inputEvents.events = {noteOn(1, 0, 40, 1.0f)};
    // Called on the plug-in itself, because the session's process() returns only the MIDI and the
    // result code matters here.
    EXPECT_EQ(session.plugin().process(block.data), kResultFalse);
    EXPECT_TRUE(block.outputEvents.events.empty());
    // Sample 63 lies beyond the 32 announced, so the whole block is cleared. Audio passed through
    // would read 0.25, and an untouched buffer 9.
    EXPECT_EQ(block.outLeft[63], 0.0f);
}

// A rate no host runs at is refused, and the plug-in plays on as set up before: a short note lasts a 32nd, 3,000
// samples at 48 kHz and 120 beats per minute.
TEST(Process, ASampleRateOutOfRangeIsRefusedAndThePreviousSetupPlaysOn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    PluginSession session(512);
    cpn::Project project;
    project.noteLength = cpn::NoteLength::Short;
    project.patterns[60].lanes[0].steps[0].on = 1;
    ClatterpineProbe::engine(session.plugin()).publish(project);
    // 999 and 1536001 lie just outside the accepted range. NaN compares false with any limit, so a
    // test that only asks whether the rate is too low or too high would let it in.
    for (double rate : {0.0, -1.0, 999.0, 1536001.0, 1e21, nan, infinity, -infinity}) {
        // The block size differs from the session's 512 as well, so a refused setup must not take
        // effect in part.
        ProcessSetup setup{kRealtime, kSample32, 4096, rate};
        EXPECT_NE(session.plugin().setupProcessing(setup), kResultOk) << rate;
    }
    EXPECT_EQ(session.plugin().blockContext(16).sampleRate, 48000.0);
    Block block(512);
    block.context.state |= ProcessContext::kPlaying;
    std::vector<OutMidi> played;
    // Eight blocks cover 4096 samples: past the note's end at 3000 and short of the next 16th at
    // 6000.
    for (int i = 0; i < 8; ++i) {
        // At 48 kHz and 120 beats per minute a quarter note is 24000 samples, so the second block
        // starts at 512 / 24000, about 0.021.
        block.context.projectTimeMusic = i * 512 / 24000.0;
        if (i == 0)
            block.inputEvents.events = {noteOn(0, 0, 60, 1.0f)};
        for (OutMidi note : session.process(block)) {
            // Offsets count from the start of their block. The note-off at 3000 arrives in the
            // sixth block at 440, and 440 + 5 * 512 restores 3000.
            note.offset += i * 512;
            played.push_back(note);
        }
    }
    EXPECT_EQ(describe(played), describe(sent({{0, 0x99, 36, 127}, {3000, 0x89, 36, 0}})));
    // Both ends of the range are themselves accepted.
    for (double rate : {1000.0, 1536000.0}) {
        ProcessSetup setup{kRealtime, kSample32, 512, rate};
        EXPECT_EQ(session.plugin().setupProcessing(setup), kResultOk) << rate;
    }
}

TEST(Process, TransportBecomesTheBlockContext)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const uint32 all = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                       ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid |
                       ProcessContext::kCycleValid | ProcessContext::kCycleActive;
    struct Case {
        const char* name;
        uint32 state;
        double tempo;
        int num;
        int den;
        double ppq;
        double bar;
        // expected
        bool playing;
        double tempoOut;
        int numOut;
        int denOut;
        bool ppqValid;
        bool barValid;
        double barOut;
    };
    // A bar start counts only if it is not after the position and less than one bar before it. A
    // bar is num * 4 / den quarter notes, so 3 in 6/8: 5.9 - 3.0 = 2.9 is accepted, 6.0 - 3.0 = 3
    // is not. An unusable signature counts as 4/4, and an unusable tempo as 120. With no valid
    // position to compare with, a bar start of 0 stands.
    const Case cases[] = {
        {"everything given", all, 90.0, 3, 4, 7.5, 6.0, true, 90.0, 3, 4, true, true, 6.0},
        {"nothing given", 0, 90.0, 3, 4, 7.5, 6.0, false, 120.0, 4, 4, false, false, 0.0},
        {"tempo 0", all, 0.0, 3, 4, 7.5, 6.0, true, 120.0, 3, 4, true, true, 6.0},
        {"tempo not a number", all, nan, 3, 4, 7.5, 6.0, true, 120.0, 3, 4, true, true, 6.0},
        {"signature 0/0", all, 90.0, 0, 0, 7.5, 4.0, true, 90.0, 4, 4, true, true, 4.0},
        {"negative position", all, 90.0, 4, 4, -1.0, 0.0, true, 90.0, 4, 4, false, true, 0.0},
        {"position not a number", all, 90.0, 4, 4, nan, 0.0, true, 90.0, 4, 4, false, true, 0.0},
        {"bar start on the position", all, 90.0, 4, 4, 8.0, 8.0, true, 90.0, 4, 4, true, true, 8.0},
        {"bar start after the position", all, 90.0, 4, 4, 7.5, 8.0, true, 90.0, 4, 4, true, false, 0.0},
        {"bar start a bar before", all, 90.0, 4, 4, 8.0, 4.0, true, 90.0, 4, 4, true, false, 0.0},
        {"bar start just inside 6/8", all, 90.0, 6, 8, 5.9, 3.0, true, 90.0, 6, 8, true, true, 3.0},
        {"bar start a 6/8 bar before", all, 90.0, 6, 8, 6.0, 3.0, true, 90.0, 6, 8, true, false, 0.0},
        {"negative bar start", all, 90.0, 4, 4, 0.5, -4.0, true, 90.0, 4, 4, true, false, 0.0},
    };
    for (const Case& c : cases) {
        PluginSession session;
        Block block(16);
        block.context.state = c.state;
        block.context.tempo = c.tempo;
        block.context.timeSigNumerator = c.num;
        block.context.timeSigDenominator = c.den;
        block.context.projectTimeMusic = c.ppq;
        block.context.barPositionMusic = c.bar;
        block.context.cycleStartMusic = 4.0;
        block.context.cycleEndMusic = 12.0;
        // The transport reaches the plug-in through process(), so blockContext() is read only
        // afterwards.
        session.process(block);
        const cpn::BlockContext context = session.plugin().blockContext(16);
        EXPECT_EQ(context.sampleRate, 48000.0) << c.name;
        EXPECT_EQ(context.numSamples, 16) << c.name;
        EXPECT_EQ(context.playing, c.playing) << c.name;
        EXPECT_EQ(context.tempo, c.tempoOut) << c.name;
        EXPECT_EQ(context.timeSigNum, c.numOut) << c.name;
        EXPECT_EQ(context.timeSigDen, c.denOut) << c.name;
        EXPECT_EQ(context.ppqValid, c.ppqValid) << c.name;
        // A rejected position reads as 0, not as the host's value. This also keeps NaN out of the
        // comparison, where it would equal nothing.
        EXPECT_EQ(context.ppqPos, c.ppqValid ? c.ppq : 0.0) << c.name;
        EXPECT_EQ(context.barValid, c.barValid) << c.name;
        EXPECT_EQ(context.barStartPpq, c.barOut) << c.name;
        EXPECT_EQ(context.loopEnabled, c.state == all) << c.name;
        // The loop bounds are checked only where the host declared its cycle valid and active.
        if (c.state == all) {
            EXPECT_EQ(context.loopStart, 4.0) << c.name;
            EXPECT_EQ(context.loopEnd, 12.0) << c.name;
        }
    }
}

} // namespace
