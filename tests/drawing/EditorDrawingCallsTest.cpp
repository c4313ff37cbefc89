/*
 * Checks what the editor draws by reading back the graphics calls it makes, without comparing
 * pixels. A test sets up a RecordedEditor, changes its document, editor or view state, and then
 * either draws the whole editor with draw() or passes a recorder from fresh() to one drawing
 * function. The recorded calls are then searched by operation, colour, text or corner position,
 * with the expected places taken from the same layout the drawing uses. State has to be set before
 * drawing, and the note naming convention is shared by the whole process, so tests that change it
 * put it back.
 */
#include "editor/drawing/HitColours.h"
#include "editor/drawing/SliderPanelDrawing.h"
#include "model/NoteNameConvention.h"
#include "tests/drawing/RecordedEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace iplug::igraphics;
using cpn::GridLayout;
using cpn::LaneItem;
using cpn::PatternItem;
using cpn::test::DrawCall;
using cpn::Step;
using cpn::test::RecordedEditor;
using cpn::test::RecordingGraphics;

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The step spans of the capsules drawn for one lane row, read back through the cells' left edges.
Spans drawnSpans(RecordedEditor& e, int lane)
{
    // The last argument of drawHits is the playhead's step; -1 matches none, so no cell is drawn
    // as playing.
    RecordingGraphics& g = e.fresh();
    const GridLayout l = e.layout();
    cpn::drawHits(g, e.editor, l, e.view, lane, -1);
    Spans spans;
    // A capsule is 0.896 of a column wide and centred in it, so half of the rest lies on either
    // side: 2.6 units in a column of 50.
    const float inset = (1.0f - 0.896f) * l.columnWidth / 2.0f;
    // Rounds to the nearest column edge, which absorbs float error, then adds 16 steps for each
    // page before the shown one. The grid's left edge reads as step 0 on page 0 and as step 32 on
    // page 2.
    auto stepAt = [&](float x) { return int(std::lround((x - l.gridX) / l.columnWidth)) + 16 * l.page; };
    float lastLeft = -1.0f;
    for (const DrawCall* c : g.callsOf("FillRoundRect")) {
        if (c->values[0] == lastLeft)
            continue; // a velocity bar refills the same capsule inside its clip
        lastLeft = c->values[0];
        spans.emplace_back(stepAt(c->values[0] - inset), stepAt(c->values[2] + inset));
    }
    return spans;
}

// One span per step from "from" up to but not including "to": singles(0, 2) gives {0, 1} and {1,
// 2}, and equal bounds give nothing.
Spans singles(int from, int to)
{
    Spans s;
    for (int i = from; i < to; ++i)
        s.emplace_back(i, i + 1);
    return s;
}

Spans join(Spans a, const Spans& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(EditorDrawHits, CapsulesCoverTheStepsTheirHitsHold)
{
    struct Case {
        const char* what;
        int length;
        int page;
        int hitStep;
        int stretch;
        Spans expected;
    };
    // Spans are half open and cut to the shown page and the lane's length. A hit at step 10 with
    // stretch 8 ends at 18, so page 1 of a 20-step lane starts with {16, 18} and goes on with
    // single steps 18 and 19. Stretch 40 from step 0 leaves {32, 40} on page 2.
    const Case cases[] = {
        {"stretch 4 from step 2", 16, 0, 2, 4, join(join(singles(0, 2), {{2, 6}}), singles(6, 16))},
        {"a hit from the first page reaches into the second", 20, 1, 10, 8, join({{16, 18}}, singles(18, 20))},
        {"stretch 40 from step 0 on the third page", 64, 2, 0, 40, join({{32, 40}}, singles(40, 48))},
        {"stretch 64 covers the last page", 64, 3, 0, 64, {{48, 64}}},
    };
    for (const Case& c : cases) {
        RecordedEditor e;
        e.lane(1).length = c.length;
        e.lane(0).length = 64; // pages to turn to
        e.hit(1, c.hitStep).stretch = uint8_t(c.stretch);
        e.editor.page = c.page;
        EXPECT_EQ(drawnSpans(e, 1), c.expected) << c.what;
    }
}

TEST(EditorDrawHits, RatchetBarsSeparatorsRadiiAndPlayhead)
{
    RecordedEditor e;
    Step& ratchet = e.hit(1, 4, 100);
    ratchet.repeats = 3;
    // Keeps the cursor off lane 1, so its row is drawn at the ordinary height first.
    e.editor.cursorLane = 0;
    const GridLayout l = e.layout();
    RecordingGraphics& g = e.fresh();
    // The playhead is on step 5, right after the one-step hit at 4, so an empty cell plays while
    // the hit keeps its idle colours.
    cpn::drawHits(g, e.editor, l, e.view, 1, 5);
    // A separator is a black rectangle one unit wide; three bars have two gaps between them.
    int separators = 0;
    for (const DrawCall* c : g.callsOf("FillRect"))
        separators += c->colour == IColor(255, 0, 0, 0) && std::abs(c->values[2] - c->values[0] - 1.0f) < 1e-4f;
    EXPECT_EQ(separators, 2);
    EXPECT_EQ(g.callsOf("PathClipRegion").size(), 6u); // set and cleared for each of the three bars
    const auto fills = g.callsOf("FillRoundRect");
    // An empty cell under the playhead, the others plain; the row's radius limit is 6 off the cursor lane.
    const cpn::HitColours idle = cpn::hitColours(cpn::theme::laneColour(1), 1.0f, false);
    // The 16 cells split into one hit, one empty cell under the playhead and 14 other empty cells.
    int playing = 0, empty = 0, idleBodies = 0;
    for (const DrawCall* c : fills) {
        playing += c->colour == IColor(255, 45, 49, 59);
        empty += c->colour == IColor(255, 40, 44, 54);
        idleBodies += c->colour == cpn::theme::toColour(idle.body);
        // The fifth value is the corner radius, after the four edges.
        EXPECT_LE(c->values[4], 6.0f);
    }
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(empty, 14);
    EXPECT_EQ(idleBodies, 1);

    // On the cursor lane the limit is 10: the expanded row's capsules are taller than 20 units.
    e.editor.cursorLane = 1;
    // A fresh recording holds no earlier calls, so front() below is the first capsule of the
    // expanded row.
    RecordingGraphics& g3 = e.fresh();
    cpn::drawHits(g3, e.editor, e.layout(), e.view, 1, -1);
    EXPECT_FLOAT_EQ(g3.callsOf("FillRoundRect").front()->values[4], 10.0f);
}

TEST(EditorDrawHits, TheWholeHitPlaysInItsPlayingColours)
{
    RecordedEditor e;
    // The hit covers steps 4 to 7. With the playhead on 5, inside the hit but past its first step,
    // its single capsule must still light up.
    e.hit(2, 4).stretch = 4;
    RecordingGraphics& g = e.fresh();
    cpn::drawHits(g, e.editor, e.layout(), e.view, 2, 5);
    const cpn::HitColours lit = cpn::hitColours(cpn::theme::laneColour(2), 1.0f, true);
    int bodies = 0;
    for (const DrawCall* c : g.callsOf("FillRoundRect"))
        bodies += c->colour == cpn::theme::toColour(lit.body);
    EXPECT_EQ(bodies, 1);
}

TEST(EditorDrawSliders, VelocityNumbersFollowThePointersThird)
{
    struct Case {
        float third; // where in the cell the pointer is, or -1 for away
        const char* number;
    };
    // 0.1, 0.5 and 0.9 of the cell's width fall in its left, middle and right third. The ramp goes
    // from 100 to 20, and 60 is halfway between; a pointer that is away gives the same number as
    // the middle third.
    const Case cases[] = {{-1.0f, "60"}, {0.1f, "100"}, {0.5f, "60"}, {0.9f, "20"}};
    for (const Case& c : cases) {
        RecordedEditor e;
        Step& s = e.hit(0, 3, 100);
        s.repeats = 3;
        s.rampStart = 128;
        s.rampEnd = 20;
        const GridLayout l = e.layout();
        const cpn::Rect cell = l.sliderCell(0, 3);
        e.view.mouseOver = c.third >= 0.0f;
        // For the -1 case this lands one cell width to the left, with mouseOver false as well.
        e.view.mouseX = cell.x + c.third * cell.width;
        e.view.mouseY = cell.y + cell.height / 2.0f;
        RecordingGraphics& g = e.fresh();
        cpn::drawSliders(g, e.editor, l, e.view);
        EXPECT_EQ(e.textIn(cell), c.number) << c.third;
    }
}

TEST(EditorDrawSliders, NoHoverFormAndNoPreviewWhileTheOptionsAreOpen)
{
    RecordedEditor e;
    Step& s = e.hit(0, 3, 100);
    s.repeats = 3;
    s.rampEnd = 20;
    const GridLayout l = e.layout();
    const cpn::Rect cell = l.sliderCell(0, 3);
    e.view.mouseOver = true;
    e.view.mouseX = cell.x + 1.0f;
    e.view.mouseY = cell.y + cell.height / 2.0f;
    RecordingGraphics& g = e.fresh();
    // Proves first that this pointer position does bring up a preview, so that its absence below
    // can only come from the open options.
    cpn::drawPreview(g, e.editor, l, e.view);
    EXPECT_FALSE(g.calls.empty());
    e.editor.optionsOpen = true;
    RecordingGraphics& g2 = e.fresh();
    cpn::drawSliders(g2, e.editor, l, e.view);
    // The pointer is in the cell's left third, yet the number is the one shown when the pointer is
    // away.
    EXPECT_EQ(e.textIn(cell), "60");
    for (const DrawCall* c : g2.callsOf("FillRoundRect"))
        EXPECT_NE(c->colour.A, 17) << "no preview box";
}

TEST(EditorDrawSliders, PreviewNeedsRoomAndMarksRatchetBarsApart)
{
    RecordedEditor e;
    // The recorder's labels are 93.5 wide: with the grid 156 from the left the box is 6.5 wide.
    e.editor.metrics.stripWidth = 150.0f;
    // Taken after the strip width has changed, so that the pointer is placed over the cell where
    // the narrowed editor draws it.
    const GridLayout l = e.layout();
    const cpn::Rect cell = l.sliderCell(1, 0);
    e.view.mouseOver = true;
    e.view.mouseX = cell.x + cell.width / 2.0f;
    e.view.mouseY = cell.y + cell.height / 2.0f;
    RecordingGraphics& g = e.fresh();
    cpn::drawPreview(g, e.editor, l, e.view);
    EXPECT_TRUE(g.calls.empty());

    // The first and last bars keep their marks and those between are thinned out. Of eight bars 0,
    // 2, 4 and 7 are marked: 6 would be next in the rhythm but gives way to 7. Two bars at 40 both
    // keep theirs, while three at 15 lose the middle one.
    const std::vector<bool> eight = cpn::draw::previewMarks(8, 12.875f);
    EXPECT_EQ(eight, (std::vector<bool>{true, false, true, false, true, false, false, true}));
    EXPECT_EQ(cpn::draw::previewMarks(2, 40.0f), (std::vector<bool>{true, true}));
    EXPECT_EQ(cpn::draw::previewMarks(3, 15.0f), (std::vector<bool>{true, false, true}));
}

// Each case changes a new editor, draws it and reads the text in one slot of the bar. The
// automatic maximum length follows the lane that lasts longest, counted in steps at normal speed:
// 16 steps at half speed last 32, and at two thirds 24.
TEST(EditorDrawBar, TextsOfTheBar)
{
    struct Case {
        const char* what;
        std::function<void(RecordedEditor&)> setup;
        int slot;
        const char* text;
    };
    const Case cases[] = {
        {"swing 0", [](RecordedEditor&) {}, 8, "Swing 0%"},
        {"no next", [](RecordedEditor&) {}, 9, "Next none"},
        {"next 62", [](RecordedEditor& e) { e.doc.project.patterns[60].next = 62; }, 9, "Next D4"},
        {"next 62 in C3", [](RecordedEditor& e) {
             e.doc.project.patterns[60].next = 62;
             cpn::setNoteNamesC3(true);
         }, 9, "Next D3"},
        {"auto 16", [](RecordedEditor&) {}, 10, "Max Len auto 16"},
        {"auto at half speed", [](RecordedEditor& e) { e.lane(2).speed = cpn::Speed::Div2; }, 10, "Max Len auto 32"},
        {"auto at two thirds", [](RecordedEditor& e) { e.lane(2).speed = cpn::Speed::Mul2_3; }, 10, "Max Len auto 24"},
        {"master 12", [](RecordedEditor& e) { e.doc.project.patterns[60].master = 12; }, 10, "Max Len 12"},
        {"one step at x2 rounds up", [](RecordedEditor& e) {
             // All six lanes have to shrink, since one left at 16 steps would set the maximum. One
             // step at double speed lasts 0.5, which is shown as 1.
             for (int i = 0; i < 6; ++i) {
                 e.lane(i).length = 1;
                 e.lane(i).speed = cpn::Speed::Mul2;
             }
         }, 10, "Max Len auto 1"},
        {"one step at x4 rounds down", [](RecordedEditor& e) {
             // One step at four times the speed lasts 0.25, which is shown as 0.
             for (int i = 0; i < 6; ++i) {
                 e.lane(i).length = 1;
                 e.lane(i).speed = cpn::Speed::Mul4;
             }
         }, 10, "Max Len auto 0"},
        {"pattern note", [](RecordedEditor&) {}, 2, "C4"},
    };
    for (const Case& c : cases) {
        RecordedEditor e;
        c.setup(e);
        e.draw();
        EXPECT_EQ(e.textIn(e.layout().rowSlot(c.slot)), c.text) << c.what;
        // The convention outlives the editor, so it is put back after each case; otherwise the
        // later cases and tests would read names an octave lower.
        cpn::setNoteNamesC3(false);
    }
}

TEST(EditorDrawBar, SwingBarKitNameAndTypedPatternName)
{
    RecordedEditor e;
    e.doc.project.swing = 100;
    // 99 directs the typed text to the pattern's name, while a lane's number directs it to that
    // lane's name.
    e.editor.nameEntry = 99;
    e.editor.nameText = "Intro";
    e.draw();
    const GridLayout l = e.layout();
    const IRECT swing = cpn::draw::placed(l.rowSlot(8), e.view);
    // first() gives the index of the first matching call, or a negative number when there is none.
    // At swing 100 the bar spans the slot from edge to edge.
    EXPECT_GE(e.first([&](const DrawCall& c) {
        return c.op == "FillRect" && c.colour == IColor(255, 74, 168, 255) && c.values[0] == swing.L
            && c.values[2] == swing.R;
    }), 0);
    EXPECT_EQ(e.textIn(l.patternItem(PatternItem::KitName)), "No kit file");
    EXPECT_EQ(e.textIn(l.patternItem(PatternItem::Name)), "Intro|");

    e.doc.project.swing = 0;
    e.draw();
    // The shift meter uses the same blue, so height tells them apart: at shift 0 its bar is one
    // unit high, well under the 20 asked for here.
    EXPECT_LT(e.first([](const DrawCall& c) { return c.colour == IColor(255, 74, 168, 255) && c.op == "FillRect"
                                                   && c.values[3] - c.values[1] > 20.0f; }), 0);
}

// Each button shows its pressed look under its own id, 1000 plus the item, and no other button does.
TEST(EditorDrawBar, ButtonsShowPressedUnderTheirIds)
{
    const std::pair<PatternItem, int> buttons[] = {
        {PatternItem::Previous, 1000}, {PatternItem::Next, 1001},    {PatternItem::Copy, 1003},
        {PatternItem::Paste, 1004},    {PatternItem::Clear, 1005},   {PatternItem::ClearKit, 1007},
        {PatternItem::OpenKit, 1008},  {PatternItem::SaveKit, 1009}, {PatternItem::Drag, 1010},
        {PatternItem::Options, 1011},  {PatternItem::Play, 1012},    {PatternItem::Record, 1013},
        {PatternItem::Manual, 1014},
    };
    for (const auto& [pressed, id] : buttons) {
        RecordedEditor e;
        e.editor.pressedButton = id;
        // A flash with time left is enough for the pressed look; the mouse need not be held.
        e.editor.pressFlash = 0.1;
        e.draw();
        for (const auto& [item, itemId] : buttons) {
            const IRECT r = cpn::draw::placed(e.layout().patternItem(item), e.view);
            // A button's background is the rectangle fill that starts at its top left corner. The
            // index is checked before it is used to look up the colour.
            const int fill = e.first([&](const DrawCall& c) { return c.op == "FillRect" && c.values[0] == r.L && c.values[1] == r.T; });
            ASSERT_GE(fill, 0) << itemId;
            const bool dark = e.g->calls[size_t(fill)].colour == IColor(255, 25, 28, 35);
            EXPECT_EQ(dark, item == pressed) << "pressed " << id << ", button " << itemId;
        }
    }
}

TEST(EditorDrawStrip, PressedLooksDarkenAndMoveTheLetterDown)
{
    RecordedEditor e;
    e.editor.pressedButton = cpn::laneItemButtonId(1, LaneItem::Mute);
    e.editor.pressHeld = true;
    e.editor.pressInside = true;
    e.draw();
    const GridLayout l = e.layout();
    // The button's fill is drawn inside its layout cell, so the same inset is needed to match its
    // corner exactly.
    const IRECT mute = cpn::draw::inset2(cpn::draw::placed(l.laneItem(1, LaneItem::Mute), e.view));
    const int fill = e.first([&](const DrawCall& c) { return c.op == "FillRoundRect" && c.values[0] == mute.L && c.values[1] == mute.T; });
    ASSERT_GE(fill, 0);
    EXPECT_EQ(e.g->calls[size_t(fill)].colour, IColor(255, 23, 25, 31));
    // Relies on the letter being the very next call after the button's fill.
    const DrawCall& letter = e.g->calls[size_t(fill) + 1];
    EXPECT_EQ(letter.text, "M");
    EXPECT_FLOAT_EQ(letter.values[1], mute.T + 1.0f);

    // Dragged off the button: the normal look while the mouse stays down.
    e.editor.pressInside = false;
    // draw() records from the start again, and the index found above is reused. That holds only
    // while both looks make the same number of calls ahead of this button.
    e.draw();
    EXPECT_EQ(e.g->calls[size_t(fill)].colour, IColor(255, 38, 42, 51));
    // Released on it: pressed until the flash runs out.
    e.editor.pressHeld = false;
    // pressInside is still false here, so the flash alone brings the pressed look back.
    e.editor.pressFlash = 0.1;
    e.draw();
    EXPECT_EQ(e.g->calls[size_t(fill)].colour, IColor(255, 23, 25, 31));
}

TEST(EditorDrawStrip, CursorLaneFieldsNoteNamesAndShiftMeter)
{
    struct Case {
        double shift;
        bool c3;
        const char* meter;
        const char* note;
        float barTop; // fractions of the meter's height from its top
        float barBottom;
    };
    // The bar starts at the middle of the meter, and each millisecond moves its end by a hundredth
    // of the height: +12.5 reaches up to 0.5 - 0.125 = 0.375, and -50 reaches down to 1.0. As a
    // double 2.35 lies just above the tie and prints as 2.4; as a float it lies just below and
    // would print as 2.3.
    const Case cases[] = {
        {12.5, false, "Shift +12.5", "Out C2", 0.375f, 0.5f},
        {-50.0, true, "Shift -50.0", "Out C1", 0.5f, 1.0f},
        {0.0, false, "Shift +0.0", "Out C2", 0.5f, 0.5f},
        {2.35, false, "Shift +2.4", "Out C2", 0.4765f, 0.5f}, // the stored double, not its float
    };
    for (const Case& c : cases) {
        RecordedEditor e;
        cpn::setNoteNamesC3(c.c3);
        e.doc.project.lanes[0].shiftMs = c.shift;
        e.draw();
        const GridLayout l = e.layout();
        const cpn::Rect shift = l.laneItem(0, LaneItem::Shift);
        EXPECT_EQ(e.textIn(shift), c.meter);
        EXPECT_EQ(e.textIn(l.laneItem(0, LaneItem::Note)), c.note);
        EXPECT_EQ(e.textIn(l.laneItem(0, LaneItem::Learn)), "Learn");
        // The swing bar has this colour too, but swing is 0 here, so the first match is the
        // meter's bar.
        const int bar = e.first([](const DrawCall& c) { return c.op == "FillRect" && c.colour == IColor(255, 74, 168, 255); });
        ASSERT_GE(bar, 0);
        const DrawCall& b = e.g->calls[size_t(bar)];
        EXPECT_NEAR(b.values[1], std::round(shift.y + c.barTop * shift.height), 1e-3f) << c.meter;
        // Edges are rounded to whole units and the bar is at least one unit high, so a shift of 0
        // still shows as a line.
        const float bottom = std::max(std::round(shift.y + c.barBottom * shift.height), b.values[1] + 1.0f);
        EXPECT_NEAR(b.values[3], bottom, 1e-3f) << c.meter;
        cpn::setNoteNamesC3(false);
    }
}

TEST(EditorDrawStrip, TheLearningLanesNoteFieldBlinks)
{
    // learnTime alone sets the phase of the blink: gold at 0 s, plain at 0.5 s, gold again at 0.8
    // s. A learning lane of -1 means that no lane listens, so the field stays plain even at 0 s.
    struct Case {
        int learning;
        double seconds;
        IColor fill;
    } cases[] = {{0, 0.0, IColor(255, 232, 193, 77)}, {0, 0.5, IColor(255, 38, 42, 51)},
                 {0, 0.8, IColor(255, 232, 193, 77)}, {-1, 0.0, IColor(255, 38, 42, 51)}};
    for (const Case& c : cases) {
        RecordedEditor e;
        e.editor.learnLane = c.learning;
        e.editor.learnTime = c.seconds;
        e.draw();
        const IRECT note = cpn::draw::inset2(cpn::draw::placed(e.layout().laneItem(0, LaneItem::Note), e.view));
        const int fill = e.first([&](const DrawCall& d) {
            return d.op == "FillRoundRect" && d.values[0] == note.L && d.values[1] == note.T;
        });
        ASSERT_GE(fill, 0);
        EXPECT_EQ(e.g->calls[size_t(fill)].colour, c.fill) << c.learning << " after " << c.seconds << " s";
    }
}

TEST(EditorDrawStrip, OnlyTheCursorLaneShowsItsExtraControls)
{
    RecordedEditor e;
    e.editor.cursorLane = 3;
    e.editor.learnLane = 3;
    e.editor.nameEntry = 2;
    e.editor.nameText = "Ri";
    e.draw();
    const GridLayout l = e.layout();
    EXPECT_EQ(e.textIn(l.laneItem(3, LaneItem::Learn)), "Listening\xE2\x80\xA6");
    // Typing shows on lane 2 although the cursor is on lane 3: the name entry does not follow the
    // cursor.
    EXPECT_EQ(e.textIn(l.laneItem(2, LaneItem::Name)), "Ri|");
    EXPECT_EQ(e.textIn(l.laneItem(1, LaneItem::Name)), "Snare");
    // The literal is split because a hex escape takes in every hex digit after it, and the 1 would
    // become part of \x97.
    EXPECT_EQ(e.textIn(l.laneItem(3, LaneItem::Speed)), "\xC3\x97" "1");
    // Counts texts that begin with "Shift"; a single one means that the other lanes draw no meter.
    int meters = 0;
    for (const DrawCall& c : e.g->calls)
        meters += c.op == "DoDrawText" && c.text.rfind("Shift", 0) == 0;
    EXPECT_EQ(meters, 1);
}

TEST(EditorDrawKeyboard, KeysOfTheWindowAndTheirNames)
{
    struct Case {
        int firstKey;
        const char* firstName;
        const char* lastName;
        size_t names;
    };
    const Case cases[] = {{60, "C4", "B4", 12}, {61, "D4", "C5", 11}, {62, "D4", "C#5", 11}};
    for (const Case& c : cases) {
        RecordedEditor e;
        e.editor.keyboardPattern = e.doc.project.shownPattern;
        e.editor.keyboardFirstKey = c.firstKey;
        e.draw();
        // Key names are recognised by their font alone, bold at size 12, so any other text drawn
        // in that font and size would be counted as a key.
        std::vector<std::string> names;
        for (const DrawCall& call : e.g->calls)
            if (call.op == "DoDrawText" && call.style.mFont == "Arial Bold" && call.style.mSize == 12.0f)
                names.push_back(call.text);
        ASSERT_EQ(names.size(), c.names) << c.firstKey;
        // With 61 as the first key, a black one, the first name drawn is D4 for key 62.
        EXPECT_EQ(names.front(), c.firstName) << "white keys come first";
    }
}

// The shown page's label is dark on gold, the other pages in use light, the pages beyond them dim.
TEST(EditorDrawGridFrame, PageLabelsTellThePagesInUse)
{
    const IColor shown(255, 17, 17, 17), used(255, 221, 221, 238), unused(255, 153, 170, 170);
    struct Case {
        int length;
        IColor colours[4];
    } cases[] = {{16, {shown, unused, unused, unused}}, {20, {shown, used, unused, unused}},
                 {64, {shown, used, used, used}}};
    const char* labels[] = {"1-16", "17-32", "33-48", "49-64"};
    // A page holds 16 steps, so a length of 20 reaches into the second page and 64 uses all four.
    for (const Case& c : cases) {
        RecordedEditor e;
        e.lane(0).length = c.length;
        e.draw();
        for (int i = 0; i < 4; ++i) {
            const int label = e.first(cpn::test::textIs(labels[i]));
            ASSERT_GE(label, 0) << labels[i];
            EXPECT_EQ(e.g->calls[size_t(label)].style.mFGColor, c.colours[i]) << c.length << " " << labels[i];
        }
    }
}

TEST(EditorDrawOptions, SixRowsWithoutReaperSevenWithIt)
{
    for (const bool reaper : {false, true}) {
        RecordedEditor e;
        e.editor.optionsOpen = true;
        e.editor.reaperAttached = reaper;
        e.draw();
        // Compares two truth values, so the row must be there when reaperAttached is set and must
        // be gone when it is not.
        EXPECT_EQ(e.first(cpn::test::textIs("Sync to note start")) >= 0, reaper);
        EXPECT_GE(e.first(cpn::test::textIs("Global settings")), 0);
        EXPECT_GE(e.first(cpn::test::textIs("-")), 0);
    }
}

// At size 17 a byte is 8.5 wide, so "abcd" takes 34 and, with 12 of padding, 46. A line is 20
// high, so one line makes 32; "a\nbb\n" makes 72, as the empty line after the last break counts as
// a third. The box sits 12 right of and 20 below the pointer. At x 980 it would end at 1038, so it
// is pushed back to end at 985. At y 480 it would end at 532, below the window's 494, so it goes 6
// above the pointer, with its top at 442.
TEST(EditorDrawTooltip, BoxFitsTheLinesAndStaysInTheWindow)
{
    struct Case {
        const char* hint;
        float x, y;
        float left, top, width, height;
    };
    // The recorder measures half the size per byte and one size per line: lh = 17 + 3.
    const Case cases[] = {
        {"abcd", 100, 100, 112, 120, 46, 32},
        {"a\nbb\n", 100, 100, 112, 120, 29, 72},
        {"abcd", 980, 100, 985 - 46, 120, 46, 32},
        {"abcd", 100, 480, 112, 480 - 32 - 6, 46, 32},
    };
    for (const Case& c : cases) {
        RecordedEditor e;
        e.view.height = 494.0f;
        e.showTip(c.hint, c.x, c.y);
        RecordingGraphics& g = e.fresh();
        cpn::drawTooltip(g, e.view);
        const DrawCall& box = *g.callsOf("FillRoundRect").at(0);
        EXPECT_FLOAT_EQ(box.values[0], c.left) << c.hint << c.x;
        EXPECT_FLOAT_EQ(box.values[1], c.top) << c.hint << c.y;
        EXPECT_FLOAT_EQ(box.values[2] - box.values[0], c.width) << c.hint;
        EXPECT_FLOAT_EQ(box.values[3] - box.values[1], c.height) << c.hint;
    }
    RecordedEditor e;
    e.showTip("abcd", 100, 100);
    // The text and position stay set, so the flag alone must be enough to suppress the box.
    e.view.tipShown = false;
    RecordingGraphics& g = e.fresh();
    cpn::drawTooltip(g, e.view);
    EXPECT_TRUE(g.calls.empty());
}

} // namespace
