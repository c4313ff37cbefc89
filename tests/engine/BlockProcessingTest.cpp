/*
 * Runs the engine one process block at a time and checks which events come out and at which sample
 * offset: input passed on or held back, pattern notes, auditions, and the note-offs owed after
 * jumps, stops, resets and project changes. A test builds a Project, gives it to a Session and
 * feeds blocks through it; the Session carries the engine and the song position from block to
 * block, so the order of calls within a test matters. The expected offsets rest on 24000 samples
 * per quarter note, which makes a 16th tick 6000 samples.
 */
#include "tests/engine/EngineSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace cpn {
namespace {

using test::noteOff;
using test::noteOn;
using test::Session;

// Takes ints so that the tables can use plain numbers; without the casts the braces would reject
// the narrowing to bytes. The status holds the channel in its low four bits.
MidiEvent event(int offset, int status, int data1, int data2)
{
    return {offset, uint8_t(status), uint8_t(data1), uint8_t(data2)};
}

// Pattern 60 with lane 0 hitting on every step; the kit's lane 0 plays note 36.
Project playingProject()
{
    Project p;
    // With a hit on every tick, each new hit also ends the one before, so a steady run shows a
    // note-off and a note-on at the same offset every 6000 samples.
    for (int s = 0; s < 16; ++s)
        p.patterns[60].lanes[0].steps[s].on = 1;
    return p;
}

// Names the clock that drives a case: none, the host's or the engine's own. Recording is
// standalone play with the record arm set as well.
enum class Mode { Stopped, Host, Standalone, Recording };

struct DispatchCase {
    const char* what;
    Mode mode;
    bool passThrough;
    std::vector<MidiEvent> input;
    std::vector<MidiEvent> output;
    // Number of record events waiting after the block. A note-on with its note-off makes one, not
    // two.
    int recorded;
};

TEST(BlockProcessing, DispatchTable)
{
    // None of these is a note-on or note-off, so neither the capture range nor the pass-through
    // switch, which is off in the cases that use them, may hold them back. 0xF8 carries no
    // channel, unlike the others.
    const std::vector<MidiEvent> others = {event(1, 0xA0, 40, 5), event(2, 0xB3, 7, 100), event(3, 0xC0, 4, 0),
                                           event(4, 0xD0, 50, 0), event(5, 0xE0, 0, 64), event(6, 0xF8, 0, 0)};
    const DispatchCase cases[] = {
        {"other messages pass while stopped", Mode::Stopped, false, others, others, 0},
        {"other messages pass while playing", Mode::Host, false, others, others, 0},
        {"other messages pass in standalone play", Mode::Recording, false, others, others, 0},
        {"stopped with pass-through: outside notes pass, inside notes vanish", Mode::Stopped, true,
         {noteOn(0, 40), noteOn(1, 60), noteOff(2, 60), noteOff(3, 40)}, {noteOn(0, 40), noteOff(3, 40)}, 0},
        {"stopped without pass-through", Mode::Stopped, false, {noteOn(0, 40), noteOff(3, 40)}, {}, 0},
        {"playing with pass-through: velocity 0 passes as a note-off", Mode::Host, true,
         {noteOn(0, 40, 90, 3), noteOn(5, 40, 0, 3), noteOn(6, 83), noteOff(7, 83)},
         {noteOn(0, 40, 90, 3), noteOn(5, 40, 0, 3)}, 0},
        {"recording without pass-through: a visible lane's note passes with its note-off", Mode::Recording, false,
         {noteOn(10, 38, 90), noteOff(20, 38)}, {noteOn(10, 38, 90), noteOff(20, 38)}, 1},
        {"recording without pass-through: a note of no visible lane is held back", Mode::Recording, false,
         {noteOn(10, 90), noteOff(20, 90), noteOn(30, 50), noteOff(40, 50)}, {}, 0},
        {"standalone without recording holds lane notes back", Mode::Standalone, false,
         {noteOn(10, 38), noteOff(20, 38)}, {}, 0},
        {"recording with pass-through", Mode::Recording, true, {noteOn(10, 38), noteOff(20, 38)},
         {noteOn(10, 38), noteOff(20, 38)}, 1},
    };
    for (const DispatchCase& c : cases) {
        // The project's switches have to be set before the Session is built from it.
        Project project; // no step is on, so the engine plays nothing of its own
        project.passThrough = c.passThrough;
        Session s(project);
        s.playing = c.mode == Mode::Host;
        if (c.mode == Mode::Standalone || c.mode == Mode::Recording)
            s.engine().requestStandalone(true, 60);
        s.engine().setRecordArm(c.mode == Mode::Recording);
        // This one block both acts on the requests made above and handles the input, so a mode has
        // to be in force from offset 0.
        EXPECT_EQ(c.output, s.block(64, c.input)) << c.what;
        int recorded = 0;
        // Polling takes one event at a time and returns false once the queue is empty.
        for (RecordEvent r; s.engine().pollRecord(r);)
            ++recorded;
        EXPECT_EQ(c.recorded, recorded) << c.what;
    }
}

TEST(BlockProcessing, LastPlayedNoteIsTakenFromEveryNoteOn)
{
    Session s;
    EXPECT_EQ(-1, s.engine().takeLastPlayedNote());
    s.playing = false;
    // Note 50 comes last but has velocity 0, which counts as a note-off, so the answer stays 70.
    // The notes are seen even though the transport is stopped.
    s.block(64, {noteOn(0, 40), noteOn(1, 70), noteOn(2, 50, 0)});
    EXPECT_EQ(70, s.engine().takeLastPlayedNote()) << "the latest note-on with a velocity, inside the range too";
    // Taking the note clears it, so a second call reports -1 until another note-on arrives.
    EXPECT_EQ(-1, s.engine().takeLastPlayedNote());
}

// What decides about a note-off is whether its note-on was let through, matched by note and
// channel, and not the settings in force when the note-off arrives. Otherwise an instrument behind
// the engine would be left with a hanging note.
TEST(BlockProcessing, PassedNotesAlwaysGetTheirNoteOff)
{
    Project project;
    Session s(project);
    s.playing = false;
    s.block(64, {noteOn(0, 40), noteOn(1, 41, 100, 2), noteOn(2, 42)});

    Project changed = project;
    changed.passThrough = false;
    // The range now starts at 41 and so covers the held notes 41 and 42; note 40 stays outside it
    // and is affected by the pass-through switch alone.
    changed.captureFrom = 41;
    s.engine().publish(changed);
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(3, 40), noteOff(4, 41, 2), noteOff(5, 42)}),
              s.block(64, {noteOff(3, 40), noteOff(4, 41, 2), noteOff(5, 42)}))
        << "with pass-through off, and with the range moved over held notes";
    EXPECT_TRUE(s.block(64, {noteOff(3, 40), noteOff(4, 42)}).empty()) << "each note-off is owed once";
}

TEST(BlockProcessing, ParameterPointsApplyAtTheirOffsets)
{
    Session s(playingProject());
    // The block covers samples 0 to 5999, so the next one starts exactly on tick 1.
    s.block(6000, {noteOn(0, 60)}); // tick 0 at 0, a tick every 6000 samples
    // The fields are offset, kind, lane and value: kind 1 for lane 0 mutes that lane with value 1
    // and unmutes it with 0.
    const auto mute = [](int offset, int value) { return ParamChange{offset, 1, 0, value}; };
    // Tick 1 lies at offset 0: a mute at offset 1 comes too late for it, and cuts its note at 1.
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9), noteOn(0, 36, 127, 9), noteOff(1, 36, 9)}),
              s.block(100, {}, {mute(1, 1)}));
    // Blocks of 6000, 100 and 5899 samples end at 11999, one sample before tick 2 at 12000. The
    // mute has already ended the last note, so nothing is left to come out here.
    EXPECT_TRUE(s.block(5899).empty());
    // Tick 2 lies at offset 1 of this block: unmuted at its own offset, it plays.
    EXPECT_EQ((std::vector<MidiEvent>{noteOn(1, 36, 127, 9)}), s.block(100, {}, {mute(1, 0)}));

    // A point beyond the block is dropped with every point after it.
    s.block(100, {}, {mute(101, 1), mute(120, 1)});
    // The block runs from 12199 to 18098 and holds tick 3 at 18000. The two events are the
    // note-off of tick 2's note and the new note-on.
    EXPECT_EQ(2u, s.block(5900).size()) << "tick 3 plays: the mutes were dropped";
}

TEST(BlockProcessing, TransportJumpsBeyondAFiftiethOfAQuarterEndHeldNotes)
{
    struct Case {
        double jump;
        bool released;
    };
    // The cases put the limit between 0.04 and 0.06 quarter notes in either direction: 960 samples
    // off are tolerated as drift, 1440 count as a jump.
    for (const Case& c : {Case{0.04, false}, Case{-0.04, false}, Case{0.06, true}, Case{-0.06, true}}) {
        Session s(playingProject());
        s.jumpTo(2.0);
        s.block(100, {noteOn(0, 60)});
        s.jumpTo(s.position() + c.jump);
        // Ten samples are too few to reach another tick from any of the four positions, so a
        // note-off at offset 0 can only come from the jump itself.
        const std::vector<MidiEvent> out = s.block(10);
        const bool released = !out.empty() && out[0] == noteOff(0, 36, 9);
        EXPECT_EQ(c.released, released) << c.jump;
        // A jump ends the sounding note but not the pattern, which goes on playing from the new
        // position.
        EXPECT_EQ(60, s.engine().playingPattern()) << c.jump;
    }
}

TEST(BlockProcessing, HostStartEndsStandalonePlayInTheSameBlock)
{
    Session s(playingProject());
    s.playing = false;
    s.engine().requestStandalone(true, 60);
    s.engine().setRecordArm(true);
    // The requests take effect in this block, which leaves the standalone note of tick 0 sounding
    // for the host start to end.
    s.block(100);
    EXPECT_TRUE(s.engine().standaloneState().recording);
    s.playing = true;
    // Position 9.0 is a whole 16th, tick 4 of the bar from 8.0, so the pattern triggered there has
    // a hit at offset 0.
    s.jumpTo(9.0);
    // The standalone note ends at once, and the block is sequenced at the host's position.
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9), noteOn(0, 36, 127, 9)}), s.block(100, {noteOn(0, 60)}));
    EXPECT_FALSE(s.engine().standaloneState().playing);
    EXPECT_FALSE(s.engine().standaloneState().recording);
}

TEST(BlockProcessing, StandalonePlayRunsOnItsOwnClock)
{
    Session s(playingProject());
    s.playing = false;
    s.engine().requestStandalone(true, 60);
    std::vector<MidiEvent> out = s.block(6000, {noteOn(0, 60)});
    EXPECT_EQ((std::vector<MidiEvent>{noteOn(0, 36, 127, 9)}), out) << "no trigger while standalone play runs";
    EXPECT_EQ(60, s.engine().playingPattern());
    // The second block starts on tick 1 although the host's transport stands still: the position
    // comes from the engine's own count of samples.
    out = s.block(6000);
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9), noteOn(0, 36, 127, 9)}), out);
    s.engine().requestStandalone(false, 60);
    // Stopping ends the note at the start of the next block, and the rest of its 6000 samples stay
    // silent.
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9)}), s.block(6000));
    EXPECT_EQ(-1, s.engine().playingPattern());
}

TEST(BlockProcessing, LanesThatChangeReleaseTheirNotes)
{
    Project project = playingProject();
    // Lane 5 plays note 41, so two lanes sound after tick 0 and a case can show that the lane it
    // leaves alone keeps its note.
    project.patterns[60].lanes[5].steps[0].on = 1;
    struct Case {
        const char* what;
        void (*change)(Project&);
        std::vector<MidiEvent> released;
    };
    // A note-off has to repeat the note and channel its note-on went out with, not the new
    // settings: after the change to note 47 it is still 36 that ends, and after the channel change
    // both notes end on the old channel.
    const Case cases[] = {
        {"fewer visible lanes", [](Project& p) { p.visibleLanes = 4; }, {noteOff(0, 41, 9)}},
        {"another lane note", [](Project& p) { p.lanes[0].note = 47; }, {noteOff(0, 36, 9)}},
        {"another channel", [](Project& p) { p.midiChannel = 2; }, {noteOff(0, 36, 9), noteOff(0, 41, 9)}},
    };
    for (const Case& c : cases) {
        Session s(project);
        s.block(100, {noteOn(0, 60)});
        Project changed = project;
        c.change(changed);
        s.engine().publish(changed);
        // This block covers samples 100 to 199, well before tick 1 at 6000, so only the releases
        // caused by the change can appear.
        EXPECT_EQ(c.released, s.block(100)) << c.what;
    }
}

// An audition is a note-on at offset 0 with a note-off one sample later, or at the same offset
// when the block has just one sample. The velocity is kept within 1 to 127, since 0 would turn the
// note-on into a note-off.
TEST(BlockProcessing, Audition)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> requests; // note, velocity
        int frames;
        std::vector<MidiEvent> input;
        std::vector<MidiEvent> output;
    };
    const Case cases[] = {
        {"velocity 0 sounds at 1, its note-off one sample later", {{40, 0}}, 64, {},
         {noteOn(0, 40, 1, 9), noteOff(1, 40, 9)}},
        {"only the newer request plays; velocity is capped", {{40, 90}, {41, 200}}, 64, {},
         {noteOn(0, 41, 127, 9), noteOff(1, 41, 9)}},
        {"a one-sample block", {{40, 90}}, 1, {}, {noteOn(0, 40, 90, 9), noteOff(0, 40, 9)}},
        {"sorted in with the block's other output", {{40, 90}}, 64, {event(0, 0xB0, 1, 2)},
         {noteOn(0, 40, 90, 9), event(0, 0xB0, 1, 2), noteOff(1, 40, 9)}},
        {"only the low 7 bits of the note", {{128 + 40, 90}}, 64, {}, {noteOn(0, 40, 90, 9), noteOff(1, 40, 9)}},
    };
    for (const Case& c : cases) {
        Session s;
        s.playing = false;
        // All requests are made before a block runs. They do not queue up: a newer one replaces
        // the one still waiting.
        for (auto [note, velocity] : c.requests)
            s.engine().requestAudition(note, velocity);
        EXPECT_EQ(c.output, s.block(c.frames, c.input)) << c.what;
        // Nothing may follow in the next block: the request was used up and its note already
        // ended.
        EXPECT_TRUE(s.block(64).empty()) << c.what;
    }
    Session s;
    s.engine().requestAudition(40, 90);
    EXPECT_TRUE(s.block(0).empty());
    EXPECT_TRUE(s.block(64).empty()) << "a request in a block without samples is consumed";
}

// No block runs in this test: the state follows the requests at once, and withdrawing standalone
// play takes the record arm with it.
TEST(BlockProcessing, StandaloneOffAlsoDisarms)
{
    Session s;
    s.engine().requestStandalone(true, 60);
    s.engine().setRecordArm(true);
    EXPECT_TRUE(s.engine().standaloneState().playing);
    EXPECT_TRUE(s.engine().standaloneState().recording);
    s.engine().requestStandalone(false, 60);
    EXPECT_FALSE(s.engine().standaloneState().playing);
    EXPECT_FALSE(s.engine().standaloneState().recording);
}

TEST(BlockProcessing, ResetEndsNotesChainAndRequests)
{
    Session s(playingProject());
    s.block(100, {noteOn(0, 60)});
    s.engine().requestStandalone(true, 60);
    s.engine().setRecordArm(true);
    // prepare also resets the engine. It has no output to write to, so the note that sounds is
    // remembered and gets its note-off in the next block, while the two requests, which no block
    // has seen yet, are dropped.
    s.engine().prepare(48000.0, 512);
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9)}), s.block(100));
    EXPECT_EQ(-1, s.engine().playingPattern());
    EXPECT_FALSE(s.engine().standaloneState().playing);
    EXPECT_FALSE(s.engine().standaloneState().recording);
}

TEST(BlockProcessing, NoteOnWhileStoppedDoesNotTriggerLater)
{
    Session s(playingProject());
    s.playing = false;
    s.block(100, {noteOn(0, 60)});
    s.playing = true;
    // A span of 6000 samples holds one tick wherever it starts, so a trigger remembered from the
    // stopped block would be heard here.
    EXPECT_TRUE(s.block(6000).empty());
    EXPECT_EQ(-1, s.engine().playingPattern());
}

// A full output drops what comes last, but keeps room for the note-off of every note that sounds: a note counts as
// ended only once its note-off is written.
TEST(BlockProcessing, AFullOutputKeepsRoomForTheNoteOffsOfSoundingNotes)
{
    Session s(playingProject());
    std::vector<MidiEvent> controllers;
    for (int i = 0; i < 5; ++i)
        controllers.push_back(event(i, 0xB0, 7, i));
    std::vector<MidiEvent> out(3);
    s.playing = false;
    // process is called directly to choose the capacity, here 3 for five events. It does not move
    // the Session's position, which is why advance follows the later calls.
    EXPECT_EQ(3, s.engine().process(s.context(64), controllers.data(), 5, nullptr, 0, out.data(), 3));
    EXPECT_EQ(event(2, 0xB0, 7, 2), out[2]) << "nothing sounds: the first three pass";

    s.playing = true;
    s.block(100, {noteOn(0, 60)});
    ASSERT_EQ(1, s.engine().process(s.context(64), controllers.data(), 5, nullptr, 0, out.data(), 2));
    EXPECT_EQ(event(0, 0xB0, 7, 0), out[0]) << "the lane's note sounds: one place is kept for its note-off";
    s.advance(64);
    s.playing = false;
    // The stop makes the note-off due, but there is no room at all. The note must go on counting
    // as sounding, or its note-off would be lost for good.
    EXPECT_EQ(0, s.engine().process(s.context(64), nullptr, 0, nullptr, 0, out.data(), 0));
    s.advance(64);
    ASSERT_EQ(1, s.engine().process(s.context(64), nullptr, 0, nullptr, 0, out.data(), 3));
    EXPECT_EQ(noteOff(0, 36, 9), out[0]) << "a note-off that found no room comes in the next block";
}

TEST(BlockProcessing, NewSnapshotsAreRecognisedAfterTwoPublishes)
{
    // Swing shows in the time of tick 1: 6000 samples without swing, 7500 with swing 50.
    Project project = playingProject();
    Session s(project);
    s.block(100, {noteOn(0, 60)});
    // Automation overrides the swing of the project in use until a new project arrives.
    s.block(100, {}, {ParamChange{0, 0, 0, 100}}); // host automation: swing 100
    project.swing = 50;
    s.engine().publish(project);
    // No block runs between the two publishes, so the engine first looks when both are done. It
    // must still see a new project, and its swing of 50 must replace the automation's 100.
    s.engine().publish(project);
    const std::vector<MidiEvent> out = s.block(8000);
    ASSERT_EQ(2u, out.size());
    // Two blocks of 100 samples have gone by, so tick 1 at 7500 lies at offset 7300. The first
    // event is the note-off of tick 0's note.
    EXPECT_EQ(7500 - 200, out[1].sampleOffset);
}

// Triggers through the engine.

TEST(Triggers, GateNoteOffStopsAfterThirtyTwoSamples)
{
    struct Case {
        int offAfter;
        bool stops;
    };
    // A note-off counts from 32 samples after its note-on: with the note-on at 10, one at 41 is
    // ignored and the pattern plays on, one at 42 stops it.
    for (const Case& c : {Case{20, false}, Case{31, false}, Case{32, true}}) {
        Session s(playingProject());
        s.block(64, {noteOn(10, 60), noteOff(10 + c.offAfter, 60)});
        EXPECT_EQ(c.stops ? -1 : 60, s.engine().playingPattern()) << c.offAfter;
    }
    Session s(playingProject());
    s.block(64, {noteOn(0, 60), noteOff(40, 61)});
    EXPECT_EQ(60, s.engine().playingPattern()) << "another note's note-off does nothing";
}

TEST(Triggers, LatchStartsStopsAndSwitches)
{
    Project project = playingProject();
    project.triggerMode = TriggerMode::Latch;
    // Both patterns hold the same hits, so only the playing pattern's number and the timing tell
    // them apart.
    project.patterns[62] = project.patterns[60];
    Session s(project);
    s.block(64, {noteOn(0, 60), noteOff(40, 60)});
    EXPECT_EQ(60, s.engine().playingPattern()) << "note-offs do nothing in latch mode";
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(30, 36, 9)}), s.block(64, {noteOn(30, 62)}))
        << "another pattern starts at once, the old notes ending at the note-on";
    EXPECT_EQ(62, s.engine().playingPattern());
    // The two blocks before took 128 samples. Pattern 62 is aligned to the bar from 0 and not to
    // its note-on at 94, so its first hit is tick 1 at 6000.
    EXPECT_EQ((std::vector<MidiEvent>{noteOn(6000 - 128, 36, 127, 9)}), s.block(6000)) << "pattern 62 plays on the bar";
    // Note 62 belongs to the pattern already playing, so in latch mode this note-on switches it
    // off.
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(5, 36, 9)}), s.block(64, {noteOn(5, 62)}));
    EXPECT_EQ(-1, s.engine().playingPattern());
}

// A pattern whose lane 0 hits on every tick with probability 50: the hits show the dice.
Project chancyProject(TriggerMode mode)
{
    Project p;
    p.triggerMode = mode;
    // Each tick is an even chance. Over the 16 ticks of a loop pass, two unrelated series of
    // throws agree only once in 65536, so equal onsets mean repeated dice.
    for (int i = 0; i < 16; ++i) {
        p.patterns[60].lanes[0].steps[i].on = 1;
        p.patterns[60].lanes[0].steps[i].probability = 50;
    }
    return p;
}

// Gives the times of lane 0's hits relative to origin. The Session's record covers everything
// since its start, so earlier events are left out, and so are other notes such as the trigger on
// 60.
std::vector<int64_t> onsets(const std::vector<test::Played>& played, int64_t origin)
{
    std::vector<int64_t> times;
    for (const test::Played& p : played)
        if (p.sample >= origin && (p.status & 0xF0) == 0x90 && p.data2 > 0 && p.data1 == 36)
            times.push_back(p.sample - origin);
    return times;
}

// The trigger note is held on the track from 0 to 16; the host plays from 0 to 6, then loops
// from 2 to 6, sending the held note again at each loop start.
struct LoopSession {
    explicit LoopSession(TriggerMode mode) : s(chancyProject(mode))
    {
        NoteTimeline timeline;
        timeline.notes = {{60, 0.0, 16.0, 0.0}};
        // The timeline tells the engine that the note on 60 began at 0.0, which lets it know the
        // note sent again at 2.0 as the same one.
        s.engine().publishTimeline(timeline);
        s.block(64, {noteOn(0, 60)});
        s.play(6 * 24000 - 64, {64});
    }
    std::vector<int64_t> playLoop(const std::vector<test::TimedEvent>& input = {})
    {
        // The clock keeps counting samples when the position jumps back, so each pass needs its
        // own origin to be comparable.
        const int64_t origin = s.clock;
        s.jumpTo(2.0);
        s.block(64, {noteOn(0, 60)});
        s.play(4 * 24000 - 64, {64}, input);
        return onsets(s.played, origin);
    }
    Session s;
};

TEST(Triggers, LatchLoopIntoTheHeldNoteReanchorsAndRepeatsTheDice)
{
    LoopSession loop(TriggerMode::Latch);
    const std::vector<int64_t> first = loop.playLoop();
    EXPECT_EQ(60, loop.s.engine().playingPattern()) << "re-anchored, not toggled off";
    // Without this check, two silent passes would also compare as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, loop.playLoop()) << "no new trigger, so the same choices";

    LoopSession stopped(TriggerMode::Latch);
    stopped.s.engine().prepare(48000.0, 64); // stops the chain; the last trigger is still known
    stopped.s.jumpTo(2.0);
    stopped.s.block(64, {noteOn(0, 60)});
    EXPECT_EQ(-1, stopped.s.engine().playingPattern()) << "the note sent again is ignored";
}

TEST(Triggers, GateLoopIntoTheHeldNoteRestartsWithTheSameDice)
{
    LoopSession loop(TriggerMode::Gate);
    const std::vector<int64_t> first = loop.playLoop();
    EXPECT_EQ(first, loop.playLoop());
    EXPECT_EQ(60, loop.s.engine().playingPattern());
    // A fresh note-on inside the loop counts a new trigger: other choices follow.
    EXPECT_NE(first, loop.playLoop({{64, noteOn(0, 60)}}));
}

TEST(Triggers, PlaybackStartedInsideAHeldNotePlaysFromTheNoteStart)
{
    // The trigger note started at 3.3 in the bar from 0; playback starts at 4.6. Lane 0 has three
    // steps with step 0 on, so it hits every 0.75 quarter notes from the anchor.
    struct Case {
        const char* what;
        PatternStart start;
        bool lookup;
        int firstOffset;
    };
    // An offset is the distance from 4.6 to the next hit times 24000: 5.25 gives 0.65 * 24000 =
    // 15600, and 5.0 gives 9600. Without the lookup both start modes arrive at 4.75, hence 3600
    // twice. Hits before 4.6 are not made up for.
    const Case cases[] = {
        {"bar: the note's bar, hits at 3.75, 4.5, 5.25", PatternStart::Bar, true, 15600},
        {"trigger: the 16th after the note start, hits at 3.5, 4.25, 5.0", PatternStart::Trigger, true, 9600},
        {"bar without the lookup: the bar holding 4.6", PatternStart::Bar, false, 3600},
        {"trigger without the lookup: 4.75", PatternStart::Trigger, false, 3600},
    };
    for (const Case& c : cases) {
        Project project;
        project.patternStart = c.start;
        project.noteStartLookup = c.lookup;
        project.patterns[60].lanes[0].length = 3;
        project.patterns[60].lanes[0].steps[0].on = 1;
        Session s(project);
        NoteTimeline timeline;
        timeline.notes = {{60, 3.3, 12.0, 0.0}};
        s.engine().publishTimeline(timeline);
        s.jumpTo(4.6);
        // One quarter note, from 4.6 to 5.6, is longer than the 0.75 between hits, so each case
        // has a hit in it.
        const std::vector<MidiEvent> out = s.block(24000, {noteOn(0, 60)});
        ASSERT_FALSE(out.empty()) << c.what;
        EXPECT_EQ(c.firstOffset, out[0].sampleOffset) << c.what;
    }
}

TEST(Triggers, JumpBackToTheAnchorKeepsTheChain)
{
    Session s(chancyProject(TriggerMode::Gate));
    s.jumpTo(8.0);
    const int64_t origin = s.clock;
    s.block(64, {noteOn(0, 60)});
    s.play(24000 - 64, {64});
    const std::vector<int64_t> first = onsets(s.played, origin);
    const int64_t again = s.clock;
    // The jump lands on the anchor itself and not before it, and no note-on is sent, so the
    // pattern starts over under the same trigger.
    s.jumpTo(8.0);
    s.play(24000, {64});
    EXPECT_EQ(first, onsets(s.played, again)) << "no new trigger: the same choices";
}

TEST(Triggers, BackwardJumpBeforeTheAnchorRestarts)
{
    Session s(playingProject());
    s.jumpTo(8.0);
    s.block(64, {noteOn(0, 60)});
    // Playing stops 64 samples past 9.0, so the note of tick 4 is sounding when the jump comes; it
    // is the one that ends at offset 0.
    s.play(24000, {64});
    s.jumpTo(2.0);
    // Restarted at the bar holding 2.0 and played from the jump: tick 8 at offset 0.
    EXPECT_EQ((std::vector<MidiEvent>{noteOff(0, 36, 9), noteOn(0, 36, 127, 9)}), s.block(64));
    EXPECT_EQ(60, s.engine().playingPattern());
}

} // namespace
} // namespace cpn
