/*
 * Runs the engine's exchange between threads under load. The first test publishes snapshots while
 * a reader holds and releases them, and bounds how many are alive. The second feeds an Engine from
 * one thread while another calls process, and asserts nothing: it passes when both threads come to
 * an end. In both, an atomic flag stops the second thread, which is joined before the shared
 * object goes away.
 */
#include "engine/Engine.h"
#include "engine/SnapshotSlot.h"
#include "tests/engine/CountedSnapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace cpn {
namespace {

using test::CountedSnapshot;

TEST(EngineStress, AnnouncedSnapshotsSurviveAndAtMostOneWaits)
{
    CountedSnapshot::live = 0;
    {
        SnapshotSlot<CountedSnapshot> slot;
        // Comes before the reader starts, because the reader uses what acquire() returns without a
        // null check.
        slot.publish(std::make_unique<CountedSnapshot>(0));
        std::atomic<bool> done{false};
        std::thread reader([&] {
            long sum = 0;
            while (!done.load()) {
                // The value is read between acquire and release, the span in which the snapshot
                // has to stay alive.
                const CountedSnapshot* s = slot.acquire();
                sum += s->value;
                slot.release();
            }
            EXPECT_GE(sum, 0);
        });
        for (int i = 1; i <= 20000; ++i) {
            slot.publish(std::make_unique<CountedSnapshot>(i));
            ASSERT_LE(slot.waiting(), 1u);
            // One current snapshot and at most one that waits for the reader to let go.
            ASSERT_LE(CountedSnapshot::live.load(), 2);
        }
        done = true;
        reader.join();
    }
    EXPECT_EQ(0, CountedSnapshot::live.load()) << "none leaks at destruction";
}

// Derives the settings from i so that successive projects differ. The pattern cycles through 60 to
// 63 and names the following one as next: i = 3 fills pattern 63, which leads back to 60.
Project variant(int i)
{
    Project p;
    p.swing = i % 101;
    p.visibleLanes = 1 + i % 16;
    p.muted = uint32_t(i * 37) & 0xFFFF;
    p.noteLength = i % 2 ? NoteLength::Short : NoteLength::Hold;
    p.patterns[60 + i % 4].next = 60 + (i + 1) % 4;
    for (int s = 0; s < 16; ++s) {
        Step& step = p.patterns[60 + i % 4].lanes[s % 16].steps[s];
        step.on = 1;
        step.repeats = uint8_t(1 + s % 8);
        step.probability = uint8_t(50 + s);
    }
    return p;
}

TEST(EngineStress, PublisherAndAudioThread)
{
    auto engine = std::make_unique<Engine>(7);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::array<MidiEvent, 2048> out{};
        double position = 0.0;
        for (int i = 0; !done.load(); ++i) {
            BlockContext context;
            // 97 and 1024 share no factor, so the block sizes step through the whole range from 1
            // to 1024 in scattered order.
            context.numSamples = 1 + (i * 97) % 1024;
            context.playing = i % 300 < 250;
            context.ppqValid = true;
            context.ppqPos = position;
            const std::array<MidiEvent, 3> input = {MidiEvent{0, 0x90, uint8_t(60 + i % 4), 100},
                                                    MidiEvent{1, 0x90, uint8_t(36 + i % 16), 90},
                                                    MidiEvent{2, 0x80, uint8_t(60 + (i + 1) % 4), 0}};
            const ParamChange change{0, uint8_t(i % 3), i % 16, i % 2};
            const int count = i % 7 == 0 ? 3 : 0;
            engine->process(context, input.data(), count, &change, 1, out.data(), int(out.size()));
            // Every 500th block goes back 3 quarters, block 0 included, so positions below zero
            // occur as well. Otherwise 24000 samples make a quarter.
            if (context.playing)
                position = i % 500 == 0 ? position - 3.0 : position + context.numSamples / 24000.0;
        }
    });
    for (int i = 0; i < 100; ++i) {
        engine->publish(variant(i));
        NoteTimeline timeline;
        timeline.notes = {{uint8_t(60 + i % 4), 0.0, double(i), 0.0}};
        engine->publishTimeline(std::move(timeline));
        engine->requestAudition(40 + i % 10, i % 128);
        engine->requestStandalone(i % 50 < 10, 60 + i % 4);
        engine->setRecordArm(i % 3 == 0);
        engine->takeLastPlayedNote();
        engine->playingPattern();
        engine->standaloneState();
        PlayheadEvent p;
        HitEvent h;
        RecordEvent r;
        // A later queue is polled only once those before it are empty, so the loop ends when one
        // pass finds nothing in the three.
        while (engine->pollPlayhead(p) || engine->pollHit(h) || engine->pollRecord(r)) {
        }
        if (i % 100 == 0)
            std::this_thread::yield();
    }
    done = true;
    audio.join();
}

} // namespace
} // namespace cpn
