/*
 * Feeds played notes through the engine and checks what the sync's frame then carries into the
 * editor and the project. The tests run engine blocks through the harness, call frame, and compare
 * lane notes, steps, the publish count and the undo-step count. Notes reach the project only when
 * frame runs, so a block has to come before the frame that should see it. While a recording pass
 * runs, its notes are published one by one, and the pass turns into a single undo step once it has
 * ended.
 */
#include "SyncHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

constexpr int P = 60;

// The note comes from a real note-on that the engine took as the last played note.
TEST(EditorSyncNotes, LearnedNotes)
{
    // Lane 2 starts on note 38. Playing 38 into it therefore ends learning with nothing published,
    // while in the last row lane 0 takes note 40, so one publish is counted although lane 2 keeps
    // 38.
    const struct {
        const char* what;
        int learning; // the learning lane, or -1
        int played;
        int note;     // lane 2's note afterwards
        int publishes;
        int undoSteps;
    } cases[] = {
        {"a new note", 2, 40, 40, 1, 1},
        {"the lane's own note ends learning without an edit", 2, 38, 38, 0, 0},
        {"a note while no lane learns", -1, 40, 38, 0, 0},
        {"another lane learns", 0, 40, 38, 1, 1},
    };
    for (const auto& c : cases) {
        SyncHarness h;
        if (c.learning >= 0)
            h.ed.startLearn(c.learning);
        h.block(0, {SyncHarness::noteOn(c.played)});
        // frame returns true in all four rows, even where no lane learns and the project stays as
        // it was.
        EXPECT_TRUE(h.sync.frame(0.0)) << c.what;
        EXPECT_EQ(h.ed.learnLane, -1) << c.what;
        EXPECT_EQ(h.doc.project.lanes[2].note, c.note) << c.what;
        EXPECT_EQ(h.publishes(), c.publishes) << c.what;
        EXPECT_EQ(h.steps(), c.undoSteps) << c.what;
    }
}

TEST(EditorSyncNotes, APlayedNoteIsLearnedOnce)
{
    SyncHarness h;
    h.block(0, {SyncHarness::noteOn(40)});
    h.sync.frame(0.0);
    h.ed.startLearn(1);
    h.sync.frame(0.03);
    EXPECT_EQ(h.ed.learnLane, 1); // the note played before learning began is gone
    // Lane 1 starts on 37, so 37 here together with learnLane still at 1 shows that learning waits
    // for a fresh note.
    EXPECT_EQ(h.doc.project.lanes[1].note, 37);
}

// Three notes played into a standalone pass through the engine's recording.
void recordThreeNotes(SyncHarness& h)
{
    // Arming record also requests play, so no separate togglePlay is needed. The empty block comes
    // before the first note so that the engine is already recording when it arrives.
    h.ed.toggleRec();
    h.block(0);
    h.block(0, {SyncHarness::noteOn(36, 90)});
    // One block of kFramesPerStep moves the pass on by one step, so the three notes land on steps
    // 0, 1 and 2: velocities 90 and 80 in lane 0, then 70 in lane 1.
    h.block(SyncHarness::kFramesPerStep);
    h.block(0, {SyncHarness::noteOn(36, 80)});
    h.block(SyncHarness::kFramesPerStep);
    h.block(0, {SyncHarness::noteOn(37, 70)});
}

TEST(EditorSyncNotes, ARecordingPassIsOneUndoStepHoweverItEnds)
{
    const struct {
        const char* how;
        std::function<void(SyncHarness&)> end;
    } cases[] = {
        {"the user stops recording", [](SyncHarness& h) { h.ed.toggleRec(); }},
        {"the user stops playing", [](SyncHarness& h) { h.ed.togglePlay(); }},
        {"the engine resets",
         [](SyncHarness& h) {
             h.engine->prepare(48000.0, 512);
             h.block(0);
         }},
        {"the host transport starts", [](SyncHarness& h) { h.block(0, {}, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SyncHarness h;
        recordThreeNotes(h);
        // This frame drains the pass while it is still running: three publishes, but no undo step
        // until the pass ends.
        h.sync.frame(0.0);
        EXPECT_EQ(h.publishes(), 3);
        EXPECT_EQ(h.steps(), 0);
        EXPECT_EQ(h.step(0, 0).velocity, 90);
        EXPECT_EQ(h.step(0, 1).velocity, 80);
        EXPECT_EQ(h.step(1, 2).velocity, 70);
        c.end(h);
        h.sync.frame(0.03);
        EXPECT_FALSE(h.ed.recordArmed);
        EXPECT_EQ(h.steps(), 1);
        // A further frame must not commit the same finished pass again.
        h.sync.frame(0.03);
        EXPECT_EQ(h.steps(), 1);
    }
}

TEST(EditorSyncNotes, APassThatChangedNothingIsNoUndoStep)
{
    SyncHarness h;
    // These steps equal what the pass is about to record, and publishing them gives the engine the
    // same project, so the three notes change nothing and the ended pass leaves no undo step.
    h.step(0, 0) = {1, 90};
    h.step(0, 1) = {1, 80};
    h.step(1, 2) = {1, 70};
    h.engine->publish(h.doc.project);
    recordThreeNotes(h);
    h.sync.frame(0.0);
    h.ed.toggleRec();
    h.sync.frame(0.03);
    EXPECT_EQ(h.publishes(), 0);
    EXPECT_EQ(h.steps(), 0);
}

TEST(EditorSyncNotes, NotesRecordedWhileNoWindowWasOpenAreDiscarded)
{
    SyncHarness h;
    recordThreeNotes(h);
    // Discarding before toggleRec ends the pass means that the next frame finds neither notes to
    // write nor a changed pass to commit.
    h.sync.discardRecorded();
    h.ed.toggleRec();
    h.sync.frame(0.0);
    EXPECT_EQ(h.publishes(), 0);
    EXPECT_EQ(h.steps(), 0);
    EXPECT_EQ(h.step(0, 0).on, 0);
    RecordEvent left;
    EXPECT_FALSE(h.engine->pollRecord(left));
}

// The play and record buttons follow the engine, which clears both requests when it resets.
TEST(EditorSyncNotes, PlayAndRecordStateFollowTheEngine)
{
    SyncHarness h;
    h.ed.toggleRec();
    h.sync.frame(0.0);
    EXPECT_TRUE(h.ed.playRequested);
    EXPECT_TRUE(h.ed.recordArmed);
    // Nothing happened since the last frame, so frame reports no change; after the reset below it
    // returns true because both button states fall back.
    EXPECT_FALSE(h.sync.frame(0.03));
    h.engine->prepare(48000.0, 512);
    h.block(0);
    EXPECT_TRUE(h.sync.frame(0.03));
    EXPECT_FALSE(h.ed.playRequested);
    EXPECT_FALSE(h.ed.recordArmed);
}

} // namespace
} // namespace cpn
