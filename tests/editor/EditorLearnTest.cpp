/*
 * Drives an editor through the harness to pin how a lane learns its note from a played one, and
 * how that mode and a pressed button are timed. startLearn opens the mode for one lane; learnNote
 * or the clock in tick then closes it and puts learnLane back to -1. The last two tests set the
 * timing fields by hand, so they check the flashes without going through startLearn or a click.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

TEST(EditorLearn, LifecycleAndTimeout)
{
    enum Op { Start, Note, Tick };
    struct Action {
        Op op;
        // A lane index for Start, a note number for Note and seconds for Tick.
        double arg;
        bool answer; // of learnNote
        int learning; // learnLane afterwards
    };
    struct Script {
        const char* name;
        std::vector<Action> actions;
        int laneNote; // lane 2's note at the end
        int steps;
    } scripts[] = {
        {"a note out of range is refused",
         {{Start, 2, false, 2}, {Note, 200, false, 2}, {Note, -1, false, 2}, {Note, 40, true, -1}, {Note, 39, false, -1}},
         40, 1},
        {"the lane's own note ends learning without an edit", {{Start, 2, false, 2}, {Note, 38, true, -1}}, 38, 0},
        {"both ends of the note range are learned",
         {{Start, 2, false, 2}, {Note, 127, true, -1}, {Start, 2, false, 2}, {Note, 0, true, -1}}, 0, 2},
        {"fifteen seconds end it",
         {{Start, 2, false, 2}, {Tick, 10.0, false, 2}, {Tick, 4.5, false, 2}, {Tick, -30.0, false, 2},
          {Tick, 0.5, false, -1}, {Note, 50, false, -1}},
         38, 0},
        {"starting again restarts the clock",
         {{Start, 2, false, 2}, {Tick, 14.0, false, 2}, {Start, 1, false, 1}, {Tick, 14.0, false, 1}, {Note, 40, true, -1}},
         38, 1},
        {"only visible lanes learn", {{Start, 6, false, -1}, {Start, -1, false, -1}, {Start, 5, false, 5}}, 38, 0},
    };
    // In the timeout script 10.0 + 4.5 leaves learning open at 14.5, the -30.0 tick takes nothing
    // off, and 0.5 more reaches exactly 15.0, which already ends it. In the restart script 14.0
    // passes twice, but the second startLearn zeroes the clock, so lane 1 is still learning and
    // takes note 40 while lane 2 keeps 38.
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        EditorHarness h;
        h.doc.project.lanes[2].note = 38;
        for (const Action& a : script.actions) {
            if (a.op == Start)
                h.ed.startLearn(int(a.arg));
            else if (a.op == Note)
                EXPECT_EQ(h.ed.learnNote(int(a.arg)), a.answer) << script.name << " note " << a.arg;
            else
                h.ed.tick(a.arg);
            h.settled();
            EXPECT_EQ(h.ed.learnLane, a.learning) << script.name << " after " << a.arg;
        }
        EXPECT_EQ(h.doc.project.lanes[2].note, script.laneNote) << script.name;
        h.expectCounts(script.steps);
        EXPECT_EQ(h.count("audition"), 0) << script.name; // the user has just played the note
    }
}

TEST(EditorLearn, StartingClosesTheNameEntry)
{
    EditorHarness h;
    h.ed.nameEntry = 3;
    h.ed.learnTime = 7.0;
    h.ed.startLearn(0);
    EXPECT_EQ(h.ed.nameEntry, -1);
    EXPECT_EQ(h.ed.learnTime, 0.0);
    EditorHarness oneLane;
    oneLane.doc.project.visibleLanes = 0; // still shows one lane
    oneLane.ed.startLearn(1);
    EXPECT_EQ(oneLane.ed.learnLane, -1);
    oneLane.ed.startLearn(0);
    EXPECT_EQ(oneLane.ed.learnLane, 0);
}

TEST(EditorLearn, FlashSpeedsUpTowardsTheTimeout)
{
    struct Case {
        double t;
        // Lit and dark spells alternate from a lit start; past the timeout, 20.0 is still lit.
        bool lit;
    } cases[] = {{0.0, true}, {0.2, true}, {0.3, true}, {0.4, false}, {0.6, false}, {0.8, true},
                 {15.0, true}, {20.0, true}, {14.8, false}};
    for (const Case& c : cases) {
        EditorHarness h;
        h.ed.learnTime = c.t;
        EXPECT_EQ(h.ed.learnFlashOn(), c.lit) << c.t;
    }
}

TEST(EditorLearn, PressFlashCountsDownAfterTheFirstFrame)
{
    EditorHarness h;
    h.ed.pressedButton = 1004;
    h.ed.pressFlash = 0.15;
    // While this is set, the first 0.1 frame takes nothing from the 0.15. The second leaves 0.05
    // and the third runs it out; had the first counted, the button would be released one frame
    // early, at i = 1.
    h.ed.pressFlashPending = true;
    const double frames[] = {0.1, 0.1, 0.1};
    const int shown[] = {1004, 1004, -1};
    for (int i = 0; i < 3; ++i) {
        h.ed.tick(frames[i]);
        EXPECT_EQ(h.ed.pressedButton, shown[i]) << "frame " << i;
    }
    h.ed.pressedButton = 2010;
    h.ed.pressHeld = true; // shown pressed for as long as it is held
    h.ed.pressFlash = 0.0;
    h.ed.tick(1.0);
    EXPECT_EQ(h.ed.pressedButton, 2010);
    h.ed.pressHeld = false;
    h.ed.tick(-1.0); // a negative frame counts as none, and the flash has run out already
    EXPECT_EQ(h.ed.pressedButton, -1);
    EXPECT_TRUE(h.log.empty());
}

} // namespace
} // namespace cpn
