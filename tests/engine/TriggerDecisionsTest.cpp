/*
 * Checks the rules that turn notes, time jumps and bar information into pattern starts and stops.
 * decideNoteOn compares an incoming note with the last trigger kept in TriggerState, noteOffStops
 * and jumpRestarts judge a playing state, and anchorFor gives the position a pattern counts from.
 * The state is built anew or const in each test, so no case depends on the one before.
 */
#include "engine/TriggerDecisions.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

// One row holds the inputs, then the expected decision. heldSame wins over heldOther; with both
// false no host note is given.
struct DecisionCase {
    const char* what;
    TriggerMode mode;
    bool heldSame; // a host note is given and it is the last trigger seen again
    bool heldOther; // a host note is given, but another one
    bool active;
    bool firstPattern; // the note is the chain's first pattern
    TriggerAction action;
    bool useHeldNote;
    bool newTrigger;
    bool remember;
};

TEST(DecideNoteOn, Table)
{
    using A = TriggerAction;
    const DecisionCase cases[] = {
        {"latch, same note again while playing", TriggerMode::Latch, true, false, true, true, A::Reanchor, true, false, false},
        {"latch, same note again while stopped", TriggerMode::Latch, true, false, false, true, A::Ignore, false, false, false},
        {"latch, the playing pattern's note", TriggerMode::Latch, false, false, true, true, A::Stop, false, true, true},
        {"latch, the playing pattern's note with a host note", TriggerMode::Latch, false, true, true, true, A::Stop, false, true, true},
        {"latch, another pattern while playing", TriggerMode::Latch, false, true, true, false, A::Start, true, true, true},
        {"latch, while stopped", TriggerMode::Latch, false, false, false, false, A::Start, false, true, true},
        {"gate, same note again", TriggerMode::Gate, true, false, true, true, A::Start, true, false, true},
        {"gate, same note again while stopped", TriggerMode::Gate, true, false, false, false, A::Start, true, false, true},
        {"gate, new note", TriggerMode::Gate, false, false, true, true, A::Start, false, true, true},
        {"gate, new note with a host note", TriggerMode::Gate, false, true, false, false, A::Start, true, true, true},
    };
    for (const DecisionCase& c : cases) {
        // The incoming note and the last trigger are both 60, the latter at 4.0. Only the first
        // pattern's note moves, to 61, to make the incoming note another pattern.
        TriggerState state{c.active, c.firstPattern ? 60 : 61, 60, 4.0};
        // Starts 0.0005 after the last trigger's 4.0, inside the tolerance; the other note's 2.0
        // is far outside it.
        const TimelineNote same{60, 4.0005, 9.0, 4.0};
        const TimelineNote other{60, 2.0, 9.0, 0.0};
        const TimelineNote* held = c.heldSame ? &same : c.heldOther ? &other : nullptr;
        const NoteOnDecision d = decideNoteOn(state, 60, 5.5, held, c.mode);
        EXPECT_EQ(c.action, d.action) << c.what;
        if (c.action == A::Ignore)
            continue;
        EXPECT_EQ(c.useHeldNote, d.useHeldNote) << c.what;
        EXPECT_EQ(c.newTrigger, d.newTrigger) << c.what;
        EXPECT_EQ(c.remember, d.remember) << c.what;
        if (d.remember) {
            // The time to remember is the host note's start even where useHeldNote is false: the
            // latch stop with a host note keeps 2.0, not the position 5.5.
            EXPECT_EQ(held ? held->start : 5.5, d.time) << c.what;
        }
    }
}

TEST(DecideNoteOn, SameNoteNeedsTheStartWithinAThousandth)
{
    const TriggerState state{true, 60, 60, 4.0};
    const TimelineNote near{60, 4.0009, 9.0, 4.0};
    const TimelineNote far{60, 4.0011, 9.0, 4.0};
    // Differences of 0.0009 and 0.0011 from 4.0 fall on either side of the limit. Past it, note 60
    // counts as a new press of the playing pattern and stops it.
    EXPECT_EQ(TriggerAction::Reanchor, decideNoteOn(state, 60, 6.0, &near, TriggerMode::Latch).action);
    EXPECT_EQ(TriggerAction::Stop, decideNoteOn(state, 60, 6.0, &far, TriggerMode::Latch).action);
}

TEST(NoteOffStops, GateOnlyAfterThirtyTwoSamplesAndOnlyForTheFirstPattern)
{
    const TriggerState playing{true, 60, 60, 0.0};
    EXPECT_FALSE(noteOffStops(playing, 60, TriggerMode::Gate, 31));
    EXPECT_TRUE(noteOffStops(playing, 60, TriggerMode::Gate, 32));
    EXPECT_FALSE(noteOffStops(playing, 61, TriggerMode::Gate, 1000));
    EXPECT_FALSE(noteOffStops(playing, 60, TriggerMode::Latch, 1000));
    EXPECT_FALSE(noteOffStops({false, 60, 60, 0.0}, 60, TriggerMode::Gate, 1000));
}

TEST(JumpRestarts, OnlyBeforeTheAnchorBeyondTheTolerance)
{
    const TriggerState playing{true, 60, 60, 0.0};
    EXPECT_TRUE(jumpRestarts(playing, false, false, 2.0, 8.0, PatternStart::Bar));
    EXPECT_FALSE(jumpRestarts(playing, false, false, 8.0, 8.0, PatternStart::Bar));
    // A position 1e-10 before the anchor counts as on it, so rounding does not cause a restart.
    EXPECT_FALSE(jumpRestarts(playing, false, false, 8.0 - 1e-10, 8.0, PatternStart::Bar));
    // For a trigger start the tolerance is wider: 0.2 before the anchor is accepted, 0.3 restarts.
    EXPECT_FALSE(jumpRestarts(playing, false, false, 7.8, 8.0, PatternStart::Trigger));
    EXPECT_TRUE(jumpRestarts(playing, false, false, 7.7, 8.0, PatternStart::Trigger));
    // Either flag alone suppresses the restart at the same 2.0 that restarts without them.
    EXPECT_FALSE(jumpRestarts(playing, true, false, 2.0, 8.0, PatternStart::Bar));
    EXPECT_FALSE(jumpRestarts(playing, false, true, 2.0, 8.0, PatternStart::Bar));
    EXPECT_FALSE(jumpRestarts({false, 60, 60, 0.0}, false, false, 2.0, 8.0, PatternStart::Bar));
}

struct AnchorCase {
    const char* what;
    double position;
    bool withHeld;
    double heldBar;
    bool barValid;
    double barStart;
    int num;
    int den;
    PatternStart start;
    double anchor;
};

TEST(AnchorFor, Table)
{
    // A 16th is 0.25 quarter notes and a bar is num * 4 / den: 6/8 gives 3, so 16.5 counted from a
    // bar at 12 falls in the bar at 15. Trigger starts round up (1.01 to 1.25), bar starts round
    // down (9.5 to 8).
    const AnchorCase cases[] = {
        {"next 16th without bar information", 1.01, false, 0, false, 0, 4, 4, PatternStart::Trigger, 1.25},
        {"a hair past a 16th counts as on it", 1.0 + 1e-10, false, 0, false, 0, 4, 4, PatternStart::Trigger, 1.0},
        {"16ths counted from the block's bar", 5.1, false, 0, true, 4.1, 4, 4, PatternStart::Trigger, 5.1},
        {"bar in 6/8", 16.5, false, 0, true, 12.0, 6, 8, PatternStart::Bar, 15.0},
        {"bar without bar information", 9.5, false, 0, false, 0, 4, 4, PatternStart::Bar, 8.0},
        {"bar with a denominator below 1", 9.5, false, 0, false, 0, 1, 0, PatternStart::Bar, 8.0},
        {"host note, bar", 7.3, true, 4.0, false, 0, 4, 4, PatternStart::Bar, 4.0},
        {"host note, trigger", 7.3, true, 4.0, false, 0, 4, 4, PatternStart::Trigger, 7.5},
    };
    for (const AnchorCase& c : cases) {
        BlockContext context;
        context.barValid = c.barValid;
        context.barStartPpq = c.barStart;
        context.timeSigNum = c.num;
        context.timeSigDen = c.den;
        // Starts at the position itself, so in the host note's trigger row 7.3 goes up to 7.5
        // whichever of the two is used.
        const TimelineNote held{60, c.position, c.position + 1.0, c.heldBar};
        EXPECT_DOUBLE_EQ(c.anchor, anchorFor(c.position, c.withHeld ? &held : nullptr, context, c.start)) << c.what;
    }
}

} // namespace
} // namespace cpn
