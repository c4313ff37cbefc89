/*
 * Runs tables of step edits against a Document, one row at a time through runEditCase. A row
 * arranges a fresh project, makes one edit, then compares the returned flag and the whole project
 * with a copy of the arranged project that the row's last function has altered. A row that leaves
 * that function out therefore demands that the project stays exactly as arranged. Edits that are
 * refused and edits that find nothing to change both return false. Three of the edits work on the
 * shown pattern, while recordHit is told its pattern.
 */
#include "tests/model/EditCase.h"

#include <vector>

namespace cpn {
namespace {

using testing_support::EditCase;
using testing_support::onStep;
using testing_support::runEditCase;
using testing_support::shownLane;
using testing_support::shownStep;
using Field = Document::StepField;

// Switches on the lane's whole step array, past its length too, so that a row can show which steps
// an edit leaves alone.
void fillOnSteps(Project& project, int lane, uint8_t velocity)
{
    for (Step& step : shownLane(project, lane).steps)
        step = onStep(velocity);
}

void hideShownPattern(Project& project)
{
    // This is one past the last valid pattern index. A row arranged this way must not call
    // shownLane or shownStep, because both index the patterns with shownPattern.
    project.shownPattern = kNumPatterns;
}

// Out-of-range values are pulled to the nearest limit and stored, but an out-of-range lane, step
// or field refuses the edit. The limits differ by field: velocity stops at 0, probability runs
// from 1 to 100, repeats from 1 to 8 and both ramp ends from 0 to 128.
TEST(DocumentStepEdits, SetStepFieldClampsToTheFieldsRange)
{
    // Whether an edit returns true depends on the value after clamping. A step starts at velocity
    // 127, so 300 becomes 127 and counts as no change. Rows that clamp to a field's starting value
    // first arrange another one, such as probability 50 before 150 becomes 100. Stretch 40 ends at
    // 16 in a lane left as it starts. Step 40 lies past the lane's length but is still stored,
    // while 64 is past the last step.
    const std::vector<EditCase> cases = {
        {"velocity of an off step", {}, [](Document& d) { return d.setStepField(0, 3, Field::Velocity, 90); }, true,
         [](Project& p) { shownStep(p, 0, 3).velocity = 90; }},
        {"same value", {}, [](Document& d) { return d.setStepField(0, 3, Field::Velocity, 127); }, false},
        {"velocity above 127", {}, [](Document& d) { return d.setStepField(0, 3, Field::Velocity, 300); }, false},
        {"velocity -5 gives 0", {}, [](Document& d) { return d.setStepField(0, 3, Field::Velocity, -5); }, true,
         [](Project& p) { shownStep(p, 0, 3).velocity = 0; }},
        {"probability 150 gives 100", [](Project& p) { shownStep(p, 0, 0).probability = 50; },
         [](Document& d) { return d.setStepField(0, 0, Field::Probability, 150); }, true,
         [](Project& p) { shownStep(p, 0, 0).probability = 100; }},
        {"repeats 0 gives 1", [](Project& p) { shownStep(p, 0, 0).repeats = 4; },
         [](Document& d) { return d.setStepField(0, 0, Field::Repeats, 0); }, true,
         [](Project& p) { shownStep(p, 0, 0).repeats = 1; }},
        {"stretch 0 gives 1", [](Project& p) { shownStep(p, 0, 0).stretch = 5; },
         [](Document& d) { return d.setStepField(0, 0, Field::Stretch, 0); }, true,
         [](Project& p) { shownStep(p, 0, 0).stretch = 1; }},
        {"ramp start 300 gives 128", [](Project& p) { shownStep(p, 0, 0).rampStart = 5; },
         [](Document& d) { return d.setStepField(0, 0, Field::RampStart, 300); }, true,
         [](Project& p) { shownStep(p, 0, 0).rampStart = 128; }},
        {"ramp end -1 gives 0", {}, [](Document& d) { return d.setStepField(0, 0, Field::RampEnd, -1); }, true,
         [](Project& p) { shownStep(p, 0, 0).rampEnd = 0; }},
        {"stretch 40 keeps to 16", {}, [](Document& d) { return d.setStepField(1, 0, Field::Stretch, 40); }, true,
         [](Project& p) { shownStep(p, 1, 0).stretch = 16; }},
        {"probability 0 gives 1", {}, [](Document& d) { return d.setStepField(0, 0, Field::Probability, 0); }, true,
         [](Project& p) { shownStep(p, 0, 0).probability = 1; }},
        {"repeats 9 gives 8", {}, [](Document& d) { return d.setStepField(0, 0, Field::Repeats, 9); }, true,
         [](Project& p) { shownStep(p, 0, 0).repeats = 8; }},
        {"ramp start -5 gives 0", {}, [](Document& d) { return d.setStepField(0, 0, Field::RampStart, -5); }, true,
         [](Project& p) { shownStep(p, 0, 0).rampStart = 0; }},
        {"ramp end 200 gives 128", [](Project& p) { shownStep(p, 0, 0).rampEnd = 5; },
         [](Document& d) { return d.setStepField(0, 0, Field::RampEnd, 200); }, true,
         [](Project& p) { shownStep(p, 0, 0).rampEnd = 128; }},
        {"beyond the length", {}, [](Document& d) { return d.setStepField(0, 40, Field::Velocity, 10); }, true,
         [](Project& p) { shownStep(p, 0, 40).velocity = 10; }},
        {"lane 16", {}, [](Document& d) { return d.setStepField(16, 0, Field::Velocity, 10); }, false},
        {"lane -1", {}, [](Document& d) { return d.setStepField(-1, 0, Field::Velocity, 10); }, false},
        {"step 64", {}, [](Document& d) { return d.setStepField(0, 64, Field::Velocity, 10); }, false},
        {"step -1", {}, [](Document& d) { return d.setStepField(0, -1, Field::Velocity, 10); }, false},
        {"unknown field", {}, [](Document& d) { return d.setStepField(0, 0, Field(6), 10); }, false},
        {"no shown pattern", hideShownPattern, [](Document& d) { return d.setStepField(0, 0, Field::Velocity, 10); },
         false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

// The velocity is written only when an off step goes on. Asking for on with 90 when the step is
// already on at 40 leaves the 40 and returns false, so this edit cannot serve to change a
// velocity.
TEST(DocumentStepEdits, SetStepOnStoresTheVelocityOnlyWhenSwitchingOn)
{
    // Switching off clears just the on flag: the arranged velocity 40 and stretch 3 must survive,
    // so that the step can come back as it was. The velocity argument has no effect there.
    const std::vector<EditCase> cases = {
        {"switch on", {}, [](Document& d) { return d.setStepOn(2, 5, true, 90); }, true,
         [](Project& p) { shownStep(p, 2, 5) = onStep(90); }},
        {"already on with another velocity", [](Project& p) { shownStep(p, 2, 5) = onStep(40); },
         [](Document& d) { return d.setStepOn(2, 5, true, 90); }, false},
        {"already off", {}, [](Document& d) { return d.setStepOn(2, 5, false, 90); }, false},
        {"switch off keeps every other field", [](Project& p) { shownStep(p, 2, 5) = onStep(40, 3); },
         [](Document& d) { return d.setStepOn(2, 5, false, 90); }, true,
         [](Project& p) { shownStep(p, 2, 5).on = 0; }},
        {"step 64", {}, [](Document& d) { return d.setStepOn(2, 64, true, 90); }, false},
        {"lane 16", {}, [](Document& d) { return d.setStepOn(16, 5, true, 90); }, false},
        {"lane -1", {}, [](Document& d) { return d.setStepOn(-1, 5, true, 90); }, false},
        {"no shown pattern", hideShownPattern, [](Document& d) { return d.setStepOn(2, 5, true, 90); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

// The delta goes to steps that are on and lie within the lane's length, and each result is held
// between 1 and 127. The floor is 1 here, although setStepField accepts a velocity of 0.
TEST(DocumentStepEdits, AddLaneVelocityTouchesOnStepsWithinTheLength)
{
    // The clamp applies even with delta 0, which is why an on step at velocity 0 rises to 1 and
    // the edit returns true. Adding 2147483647 to 5 does not fit in an int, so the sum has to be
    // limited without overflowing first.
    const std::vector<EditCase> cases = {
        {"-200 floors at 1 within the length", [](Project& p) { fillOnSteps(p, 0, 100); },
         [](Document& d) { return d.addLaneVelocity(0, -200); }, true,
         [](Project& p) {
             // All steps of the lane were on at 100, and 100 - 200 = -100 is raised to 1. Only the
             // first 16 are expected to change, since that is the lane's length; the later ones
             // must still hold 100.
             for (int i = 0; i < 16; ++i)
                 shownStep(p, 0, i).velocity = 1;
         }},
        {"+10 tops at 127",
         [](Project& p) {
             shownStep(p, 0, 0) = onStep(120);
             shownStep(p, 0, 1) = onStep(50);
         },
         [](Document& d) { return d.addLaneVelocity(0, 10); }, true,
         [](Project& p) {
             // 120 + 10 = 130 is cut to 127, while 50 + 10 = 60 fits. Each step is clamped on its
             // own, so the difference between them shrinks from 70 to 67.
             shownStep(p, 0, 0).velocity = 127;
             shownStep(p, 0, 1).velocity = 60;
         }},
        {"off steps keep theirs", {}, [](Document& d) { return d.addLaneVelocity(0, -8); }, false},
        {"already at the limit", [](Project& p) { shownStep(p, 0, 0) = onStep(127); },
         [](Document& d) { return d.addLaneVelocity(0, 8); }, false},
        {"velocity 0 rises to 1 with delta 0", [](Project& p) { shownStep(p, 0, 0) = onStep(0); },
         [](Document& d) { return d.addLaneVelocity(0, 0); }, true,
         [](Project& p) { shownStep(p, 0, 0).velocity = 1; }},
        {"a huge delta does not overflow", [](Project& p) { shownStep(p, 0, 0) = onStep(5); },
         [](Document& d) { return d.addLaneVelocity(0, 2147483647); }, true,
         [](Project& p) { shownStep(p, 0, 0).velocity = 127; }},
        {"lane 16", {}, [](Document& d) { return d.addLaneVelocity(16, 8); }, false},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

// A recorded hit shortens earlier hits that would still sound at its step, so that they end just
// before it. The new stretch is the hit's step minus the earlier hit's step. The return value is
// true if either the hit's own step or any earlier one changed.
TEST(DocumentStepEdits, RecordHitCutsEveryEarlierHitReachingTheStep)
{
    // With a hit at step 6, the first of these covers steps 0 to 7 and the second steps 4 to 7.
    // Both reach step 6, so a search that stopped at the nearest earlier hit would miss the one at
    // step 0.
    const auto twoLongHits = [](Project& p) {
        p.patterns[40].lanes[1].steps[0] = onStep(90, 8);
        p.patterns[40].lanes[1].steps[4] = onStep(90, 4);
    };
    // Unlike setStepField, recordHit refuses a step beyond the lane's length: step 12 of a lane of
    // 8 changes nothing. It needs no shown pattern, because its first argument picks the pattern,
    // from 0 to 127. A hit at step 0 with stretch 3 covers steps 0 to 2 and so is not cut by a hit
    // at step 3.
    const std::vector<EditCase> cases = {
        {"cuts both and switches on", twoLongHits, [](Document& d) { return d.recordHit(40, 1, 6, 100); }, true,
         [](Project& p) {
             // The cuts are 6 - 0 = 6 and 6 - 4 = 2.
             p.patterns[40].lanes[1].steps[0].stretch = 6;
             p.patterns[40].lanes[1].steps[4].stretch = 2;
             p.patterns[40].lanes[1].steps[6] = onStep(100);
         }},
        {"same hit again changes nothing", [](Project& p) { p.patterns[40].lanes[1].steps[6] = onStep(100); },
         [](Document& d) { return d.recordHit(40, 1, 6, 100); }, false},
        {"same hit with a cut",
         [](Project& p) {
             // The step already holds the very hit being recorded, so the only change is the cut
             // of step 5, from stretch 3 to 6 - 5 = 1. That alone must make the edit return true.
             p.patterns[40].lanes[1].steps[6] = onStep(100);
             p.patterns[40].lanes[1].steps[5] = onStep(100, 3);
         },
         [](Document& d) { return d.recordHit(40, 1, 6, 100); }, true,
         [](Project& p) { p.patterns[40].lanes[1].steps[5].stretch = 1; }},
        {"keeps the step's other fields, velocity clamped to 1",
         [](Project& p) {
             // The step is off but carries settings of its own. Recording on it must keep
             // probability 50 and stretch 2 and write just the on flag and the velocity.
             p.patterns[40].lanes[1].steps[3].probability = 50;
             p.patterns[40].lanes[1].steps[3].stretch = 2;
         },
         [](Document& d) { return d.recordHit(40, 1, 3, 0); }, true,
         [](Project& p) {
             // Velocity 0 is raised to 1, so a recorded hit is never stored as silent.
             p.patterns[40].lanes[1].steps[3].on = 1;
             p.patterns[40].lanes[1].steps[3].velocity = 1;
         }},
        {"velocity 300 gives 127", {}, [](Document& d) { return d.recordHit(40, 1, 3, 300); }, true,
         [](Project& p) { p.patterns[40].lanes[1].steps[3] = onStep(127); }},
        {"a hit ending before the step stays", [](Project& p) { p.patterns[40].lanes[1].steps[0] = onStep(90, 3); },
         [](Document& d) { return d.recordHit(40, 1, 3, 127); }, true,
         [](Project& p) { p.patterns[40].lanes[1].steps[3] = onStep(127); }},
        {"step 12 of a lane of 8", [](Project& p) { p.patterns[40].lanes[1].length = 8; },
         [](Document& d) { return d.recordHit(40, 1, 12, 100); }, false},
        {"pattern -1", {}, [](Document& d) { return d.recordHit(-1, 1, 0, 100); }, false},
        {"pattern 128", {}, [](Document& d) { return d.recordHit(128, 1, 0, 100); }, false},
        {"lane 16", {}, [](Document& d) { return d.recordHit(40, 16, 0, 100); }, false},
        {"step -1", {}, [](Document& d) { return d.recordHit(40, 1, -1, 100); }, false},
        {"with no shown pattern", hideShownPattern, [](Document& d) { return d.recordHit(40, 1, 0, 100); }, true,
         [](Project& p) { p.patterns[40].lanes[1].steps[0] = onStep(100); }},
    };
    for (const EditCase& c : cases)
        runEditCase(c);
}

} // namespace
} // namespace cpn
