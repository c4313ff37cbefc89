/*
 * Plays notes into an engine session and checks the record events that come back through
 * pollRecord. The table test sends one note at a chosen time and expects it to be assigned to the
 * nearest step of each visible lane that carries the note. The other tests check that recording
 * needs both arming and standalone play, and what is kept when events pile up unread.
 */
#include "tests/engine/EngineSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace cpn {
namespace {

using test::noteOn;
using test::Session;

struct Expected {
    int pattern;
    int lane;
    int step;
};

struct RecordCase {
    const char* what;
    double position; // quarter notes after standalone play started
    std::function<void(Project&)> build;
    std::vector<Expected> expected;
};

// Standalone play of pattern 60 with recording armed; the note of kit lane 0 (36) is played once.
std::vector<RecordEvent> record(const RecordCase& c)
{
    Project project;
    // An empty std::function throws when called, so cases that keep the default project are
    // skipped here.
    if (c.build)
        c.build(project);
    Session s(project);
    s.playing = false;
    s.engine().requestStandalone(true, 60);
    s.engine().setRecordArm(true);
    // Play runs 64 samples past this point, so the block that holds the note is processed before
    // the events are read.
    const int64_t at = std::llround(c.position * s.samplesPerQuarter());
    s.play(at + 64, {3000}, {{at, noteOn(0, 36, 77)}}); // 3000 samples: an exact eighth of a quarter
    std::vector<RecordEvent> events;
    // Polling takes events out one by one until none is left, so the vector holds them in the
    // order they were recorded.
    for (RecordEvent e; s.engine().pollRecord(e);)
        events.push_back(e);
    return events;
}

TEST(Recording, NearestTickTable)
{
    // A master of 16 steps makes the pass 16 * 0.25 = 4 quarters long, after which pattern 61
    // takes over at position 4.0. A note at 3.99 is nearer to that than to step 15 at 3.75, while
    // 3.875 is exactly between them.
    const auto fourBarsThen61 = [](Project& p) {
        p.patterns[60].next = 61;
        p.patterns[60].master = 16;
    };
    // Steps at normal speed are 0.25 quarters apart, so the border between ticks 1 and 2 is 0.375
    // and the one between ticks 0 and 1 is 0.125.
    const RecordCase cases[] = {
        {"just after tick 1", 0.26, {}, {{60, 0, 1}}},
        {"nearer to tick 1 than tick 2", 0.37, {}, {{60, 0, 1}}},
        {"nearer to tick 2", 0.38, {}, {{60, 0, 2}}},
        {"halfway keeps the earlier tick", 0.125, {}, {{60, 0, 0}}},
        {"swing 100 moves tick 1 to 0.375", 0.3, [](Project& p) { p.swing = 100; }, {{60, 0, 1}}},
        {"a reverse lane starts at its last step", 0.01,
         [](Project& p) { p.patterns[60].lanes[0].direction = Direction::Reverse; }, {{60, 0, 15}}},
        {"just before the pass end lands in the next pattern", 3.99, fourBarsThen61, {{61, 0, 0}}},
        {"a tie between passes keeps the current one", 3.875, fourBarsThen61, {{60, 0, 15}}},
        {"a lane shifted by +20 ms plays tick 1 at 0.29", 0.29, [](Project& p) { p.lanes[0].shiftMs = 20.0; },
         {{60, 0, 1}}},
        {"every visible lane with the note, none beyond", 0.5,
         [](Project& p) {
             p.lanes[3].note = 36;
             p.lanes[7].note = 36;
         },
         {{60, 0, 2}, {60, 3, 2}}},
        {"each lane at its own speed", 0.5,
         [](Project& p) {
             p.lanes[1].note = 36;
             // Steps of this lane last 0.125 quarters, so position 0.5 is its step 4 but step 2 of
             // lane 0.
             p.patterns[60].lanes[1].speed = Speed::Mul2;
         },
         {{60, 0, 2}, {60, 1, 4}}},
    };
    for (const RecordCase& c : cases) {
        const std::vector<RecordEvent> events = record(c);
        // The sizes must match before the loop indexes both vectors. A mismatch ends the whole
        // test, so later cases do not run.
        ASSERT_EQ(c.expected.size(), events.size()) << c.what;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(c.expected[i].pattern, events[i].pattern) << c.what;
            EXPECT_EQ(c.expected[i].lane, events[i].lane) << c.what;
            EXPECT_EQ(c.expected[i].step, events[i].step) << c.what;
            EXPECT_EQ(77, events[i].velocity) << c.what;
        }
    }
}

TEST(Recording, OnlyWhileStandalonePlayRecords)
{
    Session s;
    // The first note arrives armed but without standalone play, the second in standalone play but
    // disarmed. Neither may leave an event, so one poll at the end covers both.
    s.engine().setRecordArm(true);
    s.block(64, {noteOn(10, 36)}); // the host plays: no standalone play
    s.playing = false;
    s.engine().requestStandalone(true, 60);
    s.engine().setRecordArm(false);
    s.block(64, {noteOn(10, 36)});
    RecordEvent e;
    EXPECT_FALSE(s.engine().pollRecord(e));
}

TEST(Recording, TheRingKeepsTheOldestWhenNobodyReads)
{
    Session s;
    s.playing = false;
    s.engine().requestStandalone(true, 60);
    s.engine().setRecordArm(true);
    // Velocities cycle through 1 to 100, which marks the order of the notes and avoids 0.
    for (int i = 0; i < 300; ++i)
        s.block(64, {noteOn(0, 36, 1 + i % 100)});
    int count = 0;
    for (RecordEvent e; s.engine().pollRecord(e); ++count)
        EXPECT_EQ(1 + count % 100, e.velocity);
    // Of 300 notes the first 256 remain. Had newer events pushed out the oldest 44, the first
    // velocity read would be 45 and not 1.
    EXPECT_EQ(256, count);
}

} // namespace
} // namespace cpn
