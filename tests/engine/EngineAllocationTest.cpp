/*
 * Checks that Engine::process does not allocate, by means of a counter that is switched on only
 * around that call. Driver joins the counter to a Session, which supplies the block context and
 * moves the transport on. One test shows that the counter works; the other takes a single engine
 * through playing, jumps, full output, recording and standalone play, and reads the total once at
 * the end.
 */
#include "engine/Engine.h"
#include "tests/engine/EngineSession.h"
#include "tests/engine/HeaviestProject.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace cpn {
namespace {

MidiEvent note(int offset, int status, int note, int velocity)
{
    return {offset, uint8_t(status), uint8_t(note), uint8_t(velocity)};
}

// Drives the engine with buffers made up front; only process() runs while allocations count.
struct Driver {
    int block(int frames, const std::vector<MidiEvent>& input = {}, const std::vector<ParamChange>& changes = {},
              int capacity = 2048)
    {
        const BlockContext context = session.context(frames);
        // The context and the argument vectors are built before this point and the transport moves
        // after it, so allocations made by the test itself stay out of the count.
        test::countingAllocations = true;
        const int count = session.engine().process(context, input.data(), int(input.size()), changes.data(),
                                                   int(changes.size()), out.data(), capacity);
        test::countingAllocations = false;
        session.advance(frames);
        return count;
    }

    // Reads the output of the latest block, so call it before the next one overwrites out. Only
    // 0x99 counts, a note-on on MIDI channel 10.
    int noteOns(int count) const
    {
        return int(std::count_if(out.begin(), out.begin() + count, [](const MidiEvent& e) { return e.status == 0x99; }));
    }

    test::Session session{test::heaviestProject()};
    Engine& engine = session.engine();
    std::array<MidiEvent, 2048> out{};
};

TEST(EngineAllocation, TheHookCountsTheStandardStableSortsBuffer)
{
    // Without this proof a total of 0 in the next test could just mean that the counter sees
    // nothing.
    std::vector<int> values(200, 1);
    test::allocationCount = 0;
    test::countingAllocations = true;
    std::stable_sort(values.begin(), values.end());
    test::countingAllocations = false;
    EXPECT_GT(test::allocationCount.load(), 0) << "which is why the engine sorts with its own";
}

TEST(EngineAllocation, ProcessAllocatesNothing)
{
    Driver d;
    NoteTimeline timeline;
    timeline.notes = {{60, 0.0, 64.0, 0.0}, {61, 0.0, 64.0, 0.0}};
    d.engine.publishTimeline(timeline);
    test::allocationCount = 0;

    d.block(64, {note(0, 0x90, 60, 100), note(3, 0x90, 40, 90), note(9, 0xB0, 7, 1)});
    for (int i = 0; i < 200; ++i)
        d.block(64, {note(i % 64, 0x80, 40, 0)}, {ParamChange{5, 0, 0, i % 100}});
    d.block(64, {}, {ParamChange{1, 1, 3, 1}, ParamChange{2, 2, 4, 1}, ParamChange{30, 1, 3, 0}, ParamChange{40, 2, 4, 0}});
    EXPECT_GT(d.noteOns(d.block(4096)), 128) << "many hits in one render";
    // The position is worked out again from the samples played, so this is also a jump: 17024
    // samples are 0.71 quarters at 120 bpm but 1.77 at 300. A block now covers 2.5 times as much
    // music.
    d.session.tempo = 300.0;
    EXPECT_GT(d.noteOns(d.block(4096)), 512) << "more than are reported";
    d.engine.requestAudition(40, 100);
    d.block(64);
    d.block(64, {}, {}, 10); // output full
    d.block(64, {}, {}, 0);
    // A quarter now lasts 0.00000288 samples, so the next block spans about 1.4 billion quarters.
    d.session.tempo = 1e12;
    d.block(4096);
    d.session.tempo = 300.0;
    // Far beyond what a 64-bit integer holds, about 9.2e18.
    d.session.jumpTo(1e25);
    d.block(64);
    d.session.jumpTo(d.session.position() + 10.0);
    d.block(64);
    d.session.jumpTo(2.0); // back into the held trigger note
    d.block(64, {note(0, 0x90, 60, 100)});
    d.session.jumpTo(1.0); // back without it: a restart
    d.block(64);
    d.block(64, {note(10, 0x90, 61, 100), note(40, 0x80, 61, 0)});
    d.session.playing = false;
    d.block(64);
    d.engine.requestStandalone(true, 60);
    d.engine.setRecordArm(true);
    for (int i = 0; i < 50; ++i)
        d.block(256, {note(i, 0x90, 36 + i % 16, 80), note(i + 100, 0x80, 36 + i % 16, 0)});
    d.engine.requestStandalone(false, 60);
    d.block(64);
    d.engine.prepare(48000.0, 4096);
    d.block(64);
    d.block(0);
    d.session.playing = true;
    d.block(64, {note(0, 0x90, 62, 100)});
    EXPECT_EQ(0, test::allocationCount.load());
}

} // namespace
} // namespace cpn
