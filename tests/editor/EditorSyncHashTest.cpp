/*
 * Pins down which state the two hashes of EditorSync react to and how frame acts on them. restHash
 * covers what is shown apart from the playhead and the lit lanes; viewHash follows it and reacts
 * to those two as well. A table applies one change to a fresh harness and compares both hashes
 * before and after. The later tests go through frame, which reports a repaint when something shown
 * has changed, and restUnchanged then tells whether the playhead alone was the cause.
 */
#include "SyncHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

using Change = std::function<void(SyncHarness&)>;

// One change and the hashes that must react to it. False is checked as strictly as true: that hash
// must then stay the same.
struct Field {
    const char* what;
    Change change;
    bool rest; // the rest hash must change (and with it the view hash)
    bool view; // the view hash must change
    // Runs before the first hashes are taken, so its own effect is not counted. The blink row
    // needs it, because learnTime matters only while a lane is learning.
    Change before = nullptr;
};

// Lanes are hashed as stored, not as displayed: length 65 differs from 64, and step 40 counts in a
// lane of 16 steps. Kit data, names and the steps of other patterns stay out of both hashes.
const Field kFields[] = {
    {"shown pattern", [](SyncHarness& h) { h.doc.project.shownPattern = 61; }, true, true},
    {"visible lanes", [](SyncHarness& h) { h.doc.project.visibleLanes = 7; }, true, true},
    {"swing", [](SyncHarness& h) { h.doc.project.swing = 10; }, true, true},
    {"muted", [](SyncHarness& h) { h.doc.project.muted = 1u << 3; }, true, true},
    {"soloed", [](SyncHarness& h) { h.doc.project.soloed = 1u << 15; }, true, true},
    {"page", [](SyncHarness& h) { h.ed.page = 1; }, true, true},
    {"cursor lane", [](SyncHarness& h) { h.ed.cursorLane = 2; }, true, true},
    {"cursor step", [](SyncHarness& h) { h.ed.cursorStep = 5; }, true, true},
    {"a button held with the pointer on it",
     [](SyncHarness& h) {
         // The button number alone changes nothing; it counts when the button is held with the
         // pointer inside.
         h.ed.pressedButton = 1000;
         h.ed.pressHeld = true;
         h.ed.pressInside = true;
     },
     true, true},
    {"a button flashing after its release",
     [](SyncHarness& h) {
         h.ed.pressedButton = 1000;
         // Remaining flash time makes the button count without a held press.
         h.ed.pressFlash = 0.1;
     },
     true, true},
    {"a button held with the pointer off it",
     [](SyncHarness& h) {
         // pressInside is not set, so neither hash may move although a button is held.
         h.ed.pressedButton = 1000;
         h.ed.pressHeld = true;
     },
     false, false},
    {"learning lane", [](SyncHarness& h) { h.ed.startLearn(1); }, true, true},
    {"learn blink phase", [](SyncHarness& h) { h.ed.learnTime = 0.4; }, true, true,
     [](SyncHarness& h) { h.ed.startLearn(0); }},
    {"learn time while not learning", [](SyncHarness& h) { h.ed.learnTime = 0.4; }, false, false},
    {"playing", [](SyncHarness& h) { h.ed.playing = true; }, true, true},
    {"play requested", [](SyncHarness& h) { h.ed.playRequested = true; }, true, true},
    {"record armed", [](SyncHarness& h) { h.ed.recordArmed = true; }, true, true},
    {"reload count", [](SyncHarness& h) { ++h.ed.reloadCount; }, true, true},
    {"lane length", [](SyncHarness& h) { h.lane(3).length = 20; }, true, true},
    {"a stored length beyond 64", [](SyncHarness& h) { h.lane(3).length = 65; }, true, true,
     [](SyncHarness& h) { h.lane(3).length = 64; }},
    {"lane speed", [](SyncHarness& h) { h.lane(3).speed = Speed::Mul2; }, true, true},
    {"lane direction", [](SyncHarness& h) { h.lane(3).direction = Direction::PingPong; }, true, true},
    {"a step beyond the lane's length", [](SyncHarness& h) { h.step(0, 40).velocity = 50; }, true, true},
    {"the last byte of the last lane", [](SyncHarness& h) { h.step(15, 63).stretch = 2; }, true, true},
    {"kit note", [](SyncHarness& h) { h.doc.project.lanes[0].note = 50; }, false, false},
    {"kit name", [](SyncHarness& h) { h.doc.project.lanes[0].name = "Bongo"; }, false, false},
    {"kit shift", [](SyncHarness& h) { h.doc.project.lanes[0].shiftMs = 5.0; }, false, false},
    {"pattern name", [](SyncHarness& h) { h.shown().name = "Verse"; }, false, false},
    {"next pattern", [](SyncHarness& h) { h.shown().next = 61; }, false, false},
    {"master length", [](SyncHarness& h) { h.shown().master = 32; }, false, false},
    {"trigger options",
     [](SyncHarness& h) {
         h.doc.project.triggerMode = TriggerMode::Latch;
         h.doc.project.patternStart = PatternStart::Trigger;
         h.doc.project.noteLength = NoteLength::Short;
     },
     false, false},
    {"another pattern's steps", [](SyncHarness& h) { h.doc.project.patterns[61].lanes[0].steps[0].on = 1; },
     false, false},
    {"a playhead step", [](SyncHarness& h) {
         // Pattern 60 is the one the harness shows, so this step is visible. The state is written
         // directly, without a frame.
         h.sync.playPattern = 60;
         h.sync.playStep[0] = 3;
     },
     false, true},
    {"a lit lane", [](SyncHarness& h) { h.sync.litAge[2] = 0.0; }, false, true},
    {"a playhead step beyond the lane's length",
     [](SyncHarness& h) {
         // Lanes have 16 steps by default, so index 16 is the first past the end and hashes like
         // no playhead.
         h.sync.playPattern = 60;
         h.sync.playStep[0] = 16;
     },
     false, false},
    {"a playhead step of another pattern",
     [](SyncHarness& h) {
         h.sync.playPattern = 61;
         h.sync.playStep[0] = 3;
     },
     false, false},
};

TEST(EditorSyncHash, WhatEachHashSees)
{
    for (const Field& f : kFields) {
        // A fresh harness for each row keeps the changes from adding up.
        SyncHarness h;
        if (f.before)
            f.before(h);
        const uint64_t rest = h.sync.restHash();
        const uint64_t view = h.sync.viewHash();
        f.change(h);
        EXPECT_EQ(h.sync.restHash() != rest, f.rest) << f.what;
        EXPECT_EQ(h.sync.viewHash() != view, f.view) << f.what;
    }
}

// A change of the project that no input of the editor made is seen in the next frame, and only once.
TEST(EditorSyncHash, AChangeFromOutsideRepaintsOnce)
{
    SyncHarness h;
    // The first frame repaints in any case, so it is spent here; otherwise it would hide whether
    // the swing change was noticed.
    h.sync.frame(0.0);
    h.doc.project.swing = 40;
    EXPECT_TRUE(h.sync.frame(0.03));
    EXPECT_FALSE(h.sync.frame(0.03));
}

// restUnchanged is true after a repaint that the playhead alone caused, and playheadRects then
// gives the area to redraw.
TEST(EditorSyncHash, RestUnchangedTellsAPlayheadOnlyRepaint)
{
    SyncHarness h;
    h.playStandalone(60);
    h.sync.frame(0.0);
    h.pushPlayhead(60, 1, 2);
    // Puts step 2 into the last view, so the next frame differs from it by the playhead's move to
    // step 3.
    h.sync.frame(0.03);
    h.pushPlayhead(60, 1, 3);
    EXPECT_TRUE(h.sync.frame(0.03));
    EXPECT_TRUE(h.sync.restUnchanged);
    const GridLayout l = h.layout();
    const Rect two = l.cell(1, 2);
    const Rect three = l.cell(1, 3);
    const float pad = l.metrics.rowPad;
    // The cell left and the cell entered come back as one rectangle, from the left edge of step 2
    // to the right edge of step 3, with the row padding taken off at top and bottom.
    const std::vector<Rect> expected = {{two.x, two.y + pad, three.x + three.width - two.x, two.height - 2 * pad}};
    EXPECT_EQ(h.sync.playheadRects(l, 6.0f, 4.0f), expected);

    h.doc.project.swing = 30;
    // The playhead moves in the same frame as the swing, which shows that one other change is
    // enough to clear restUnchanged.
    h.pushPlayhead(60, 1, 4);
    EXPECT_TRUE(h.sync.frame(0.03));
    EXPECT_FALSE(h.sync.restUnchanged);
    EXPECT_FALSE(h.sync.frame(0.03));
    // Nothing differs in this frame, yet the flag stays false: it goes with a repaint and does not
    // merely say that the rest hash is equal.
    EXPECT_FALSE(h.sync.restUnchanged);
    EXPECT_TRUE(h.sync.playheadRects(l, 6.0f, 4.0f).empty());
}

} // namespace
} // namespace cpn
