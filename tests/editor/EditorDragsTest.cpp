/*
 * Drives the editor through press, drag and release and checks what a drag leaves behind: the
 * value, the cursor, the publishes and the undo steps. Edits are published while the pointer
 * moves, but the commit comes at the release, so a drag makes one undo step at most. The harness
 * log shows the order of these callbacks, and the tests count or compare its entries. Many drags
 * first have to leave a dead zone around the press point, and several cases sit right at its
 * limit.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

TEST(EditorDrags, NumberFields)
{
    using Place = std::function<Rect(const GridLayout&)>;
    // Places are functions of the layout, not fixed rectangles, because a case first changes the
    // editor and the geometry must be taken after that.
    const Place maxLength = [](const GridLayout& l) { return l.lengthButton(); };
    const Place next = [](const GridLayout& l) { return l.nextButton(); };
    const Place zoom = [](const GridLayout& l) { return l.optionsField(10); };
    const Place note = [](const GridLayout& l) { return l.laneItem(0, LaneItem::Note); };
    // Eight units make one step, counted from the press and rounded with halves away from zero: 4
    // / 8 = 0.5 gives 1, 12 / 8 = 1.5 gives 2, and -4 / 8 takes 8 to 7. Zoom moves 5 per step and
    // snaps to multiples of 5 in the direction of the drag, so 103 goes to 105 or 100. The field
    // for the next pattern shows none as 59, one below the lowest note 60. Steps and publishes
    // differ when a drag returns to its start: it published twice but has nothing to record.
    struct Case {
        const char* name;
        Place place;
        bool panel;
        int id;
        int start;
        std::vector<std::pair<float, int>> moves; // units up from the press, then the field's value
        int steps;
        int publishes; // one per move that changed the stored value; settings publish nothing
    } cases[] = {
        {"2 units change nothing", maxLength, false, 102, 0, {{2.0f, 0}, {-2.0f, 0}}, 0, 0},
        {"3 units start the drag at the same value", maxLength, false, 102, 0, {{3.0f, 0}}, 0, 0},
        {"4 units are one step", maxLength, false, 102, 0, {{4.0f, 1}}, 1, 1},
        {"12 units are two", maxLength, false, 102, 0, {{12.0f, 2}}, 1, 1},
        {"once moved there is no dead zone", maxLength, false, 102, 8, {{3.0f, 8}, {-4.0f, 7}}, 1, 1},
        {"up and back is no edit", maxLength, false, 102, 0, {{12.0f, 2}, {0.0f, 0}}, 0, 2},
        {"max length stops at 64", maxLength, false, 102, 60, {{400.0f, 64}}, 1, 1},
        {"next stops at none", next, false, 103, 61, {{-16.0f, 59}, {-24.0f, 59}, {-400.0f, 59}}, 1, 1},
        {"next from none", next, false, 103, -1, {{8.0f, 60}}, 1, 1},
        // A chain to the note below the capture range reads as none does; the drag's clamp turns it into none.
        {"a chain below the range becomes none", next, false, 103, 59, {{3.0f, 59}}, 1, 1},
        {"a chain below the range, up and back", next, false, 103, 59, {{8.0f, 60}, {0.0f, 59}}, 1, 2},
        {"none, up and back is no edit", next, false, 103, -1, {{8.0f, 60}, {0.0f, 59}}, 0, 2},
        {"zoom in fives", zoom, true, 10, 100, {{8.0f, 105}, {16.0f, 110}, {24.0f, 115}}, 0, 0},
        {"zoom from 103 down", zoom, true, 10, 103, {{-8.0f, 100}}, 0, 0},
        {"zoom from 103 up", zoom, true, 10, 103, {{8.0f, 105}}, 0, 0},
        {"zoom stays within 75 to 200", zoom, true, 10, 190, {{80.0f, 200}, {-400.0f, 75}}, 0, 0},
        {"lane note", note, false, 101, 36, {{8.0f, 37}, {16.0f, 38}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorHarness h;
        h.ed.optionsOpen = c.panel;
        if (c.id == 102)
            h.shown().master = c.start;
        if (c.id == 103)
            h.shown().next = c.start;
        if (c.id == 10)
            h.ed.settings.defaultZoom = c.start;
        // The start values were written straight into the project. Without this commit the history
        // would lack them, and a drag that returns to its start would not match the last entry.
        h.doc.commitEdit(); // the state before the drag is in the history
        const auto [x, y] = EditorHarness::centre(c.place(h.layout()));
        h.press(x, y);
        for (const auto& [up, value] : c.moves) {
            // The y axis points down, so units up are subtracted. Moves are measured from the
            // press point, not from the previous move.
            h.drag(x, y - up);
            EXPECT_EQ(h.ed.optionValue(c.id), value) << "at " << up;
        }
        h.release();
        EXPECT_EQ(h.ed.numberField, -1);
        h.expectCounts(c.steps, c.publishes);
        EXPECT_TRUE(h.recorded()) << "the history lacks the drag's change";
        // Holds because every move in the zoom cases changes the value.
        EXPECT_EQ(h.count("settings"), c.id == 10 ? int(c.moves.size()) : 0); // a setting is written, not published
    }
    // The table reads the displayed value, where none and a stored 59 look alike. This reads the
    // stored field: 61 less two steps is 59, which must be kept as -1.
    EditorHarness h;
    h.shown().next = 61;
    const auto [x, y] = EditorHarness::centre(h.layout().nextButton());
    h.press(x, y);
    h.drag(x, y + 16.0f);
    h.release();
    EXPECT_EQ(h.shown().next, -1);
}

// A press after a lost release ends what the release would have ended.
TEST(EditorDrags, APressAfterALostReleaseLeavesNoDragBehind)
{
    EditorHarness h;
    const GridLayout l = h.layout();
    h.press(l.patternItem(PatternItem::Drag)); // released nowhere
    // The second press has to disarm the pattern drag. If it stayed armed, the long move to cell 6
    // would start it and log a drag entry.
    h.press(l.cell(0, 2));
    const auto [x, y] = EditorHarness::centre(l.cell(0, 6));
    h.drag(x, y);
    h.release();
    std::string on;
    for (int s = 0; s < 8; ++s)
        on += char('0' + h.step(0, s).on);
    EXPECT_EQ(on, "00111110"); // painted, no clip dragged
    EXPECT_EQ(h.count("drag"), 0);
    EXPECT_EQ(h.steps(), 1);

    h.clearLog();
    const Rect swing = h.layout().swingSlider();
    h.press(swing.x, swing.y + 5.0f); // at the present swing, 0: no change
    // The second press closes the open gesture before it begins its own, so begin and end stay
    // paired in the log.
    h.press(swing.x, swing.y + 5.0f);
    h.release();
    EXPECT_EQ(h.log, (std::vector<std::string>{"gesture begin", "gesture end", "gesture begin", "gesture end"}));
}

TEST(EditorDrags, PatternDragOutStartsOnceAtFourUnits)
{
    // The threshold applies to each axis by itself: (3, 3) is about 4.24 units away in a straight
    // line and still starts nothing.
    struct Case {
        float dx, dy;
        int drags;
    } cases[] = {{3.0f, 3.0f, 0}, {4.0f, 0.0f, 1}, {0.0f, -4.0f, 1}, {-3.9f, 3.9f, 0}};
    for (const Case& c : cases) {
        EditorHarness h;
        const auto [x, y] = EditorHarness::centre(h.layout().patternItem(PatternItem::Drag));
        h.press(x, y);
        h.drag(x + c.dx, y + c.dy);
        EXPECT_EQ(h.count("drag 60"), c.drags) << c.dx << "," << c.dy;
        if (c.drags > 0)
            h.drag(x + 3.0f * c.dx, y + 3.0f * c.dy); // once for the whole drag
        EXPECT_EQ(h.count("drag 60"), c.drags) << c.dx << "," << c.dy;
        h.release();
        EXPECT_FALSE(h.ed.patternDragArmed);
        h.expectCounts(0);
    }
}

TEST(EditorDrags, LengthOrMoveIsDecidedAtFourUnits)
{
    // Mode 0 is undecided, 1 changes the length and 2 moves the lane. The larger axis decides once
    // it reaches 4 units, and a tie such as (4, 4) goes to length.
    struct Case {
        float dx, dy;
        int mode;
    } cases[] = {{5.0f, 2.0f, 1}, {2.0f, 5.0f, 2}, {4.0f, 4.0f, 1}, {3.0f, -3.0f, 0}, {-1.0f, -6.0f, 2}};
    for (const Case& c : cases) {
        EditorHarness h;
        const auto [x, y] = EditorHarness::centre(h.layout().lengthHandle(0, 16));
        h.press(x, y);
        h.drag(x + c.dx, y + c.dy);
        EXPECT_EQ(h.ed.lengthDragMode, c.mode) << c.dx << "," << c.dy;
        h.release();
        // Deciding the mode edits nothing: these distances are too short to change the length or
        // reach another lane.
        h.expectCounts(0);
    }
}

TEST(EditorDrags, LaneLengthFollowsThePointerInCells)
{
    EditorHarness h;
    const GridLayout l = h.layout();
    const auto [x, y] = EditorHarness::centre(l.lengthHandle(1, 16));
    h.press(x, y);
    const float cell = l.columnWidth;
    // The change is the distance from the press in columns, rounded: -2.4 gives 16 - 2 = 14 and
    // -2.5 gives 16 - 3 = 13.
    h.drag(x - 2.4f * cell, y);
    EXPECT_EQ(h.lane(1).length, 14);
    h.drag(x - 2.5f * cell, y); // halves away from zero
    EXPECT_EQ(h.lane(1).length, 13);
    h.drag(x + 1.0f * cell, y);
    EXPECT_EQ(h.lane(1).length, 17);
    EXPECT_EQ(h.ed.page, 1); // the handle stays in view
    h.release();
    EXPECT_EQ(h.steps(), 1);
}

TEST(EditorDrags, AMoveOfThreeLanesIsOneUndoStep)
{
    EditorHarness h;
    const GridLayout l = h.layout();
    const auto [x, y] = EditorHarness::centre(l.lengthHandle(0, 16));
    h.press(x, y);
    h.drag(x, l.rowTop(3) + 5.0f);
    EXPECT_EQ(h.doc.project.lanes[3].note, 36);
    EXPECT_EQ(h.doc.project.lanes[0].note, 37);
    EXPECT_EQ(h.ed.cursorLane, 3);
    // The lane travels by swaps with its neighbour, one publish for each: 0 to 1, 1 to 2, 2 to 3.
    // The cursor goes along.
    EXPECT_EQ(h.publishes(), 3);
    h.drag(x, 5000.0f); // below the grid: the last visible lane
    EXPECT_EQ(h.doc.project.lanes[5].note, 36);
    h.release();
    EXPECT_EQ(h.steps(), 1);
    EXPECT_EQ(h.ed.moveLane, -1);
}

TEST(EditorDrags, SwingBeyondTheEdgeAndTheGesture)
{
    EditorHarness h;
    const Rect swing = h.layout().swingSlider();
    h.press(swing.x, swing.y + 5.0f);
    h.drag(swing.x + swing.width + 50.0f, swing.y + 5.0f);
    EXPECT_EQ(h.doc.project.swing, 100);
    h.release();
    // The commit lies inside the gesture: release records the edit first and then ends the
    // gesture. The press at the left edge logs only the begin, as swing was 0 already.
    EXPECT_EQ(h.log, (std::vector<std::string>{"gesture begin", "publish", "swing 100", "commit 1", "gesture end"}));

    h.clearLog();
    h.press(swing.x + swing.width - 0.01f, swing.y + 5.0f); // already 100
    h.release();
    EXPECT_EQ(h.log, (std::vector<std::string>{"gesture begin", "gesture end"}));

    h.clearLog();
    // A rectangle without size has its centre at its own corner, so the harness presses exactly
    // this point.
    h.doubleClick(Rect{swing.x + swing.width / 2.0f, swing.y + 5.0f, 0.0f, 0.0f});
    EXPECT_EQ(h.doc.project.swing, 0);
    EXPECT_EQ(h.steps(), 2); // the first press took 50, the double click reset it
}

TEST(EditorDrags, LaneShift)
{
    EditorHarness h;
    const Rect item = h.layout().laneItem(0, LaneItem::Shift);
    h.press(item.x + 2.0f, item.y);
    // The top of the item is +50 ms, the middle 0 and the bottom -50; a pointer past the bottom
    // stays at -50.
    EXPECT_DOUBLE_EQ(h.doc.project.lanes[0].shiftMs, 50.0);
    h.drag(item.x, item.y + item.height * 0.2531f); // (1 - 0.5062) * 50 = 24.69: half milliseconds
    EXPECT_DOUBLE_EQ(h.doc.project.lanes[0].shiftMs, 24.5);
    h.drag(item.x, item.y + 2.0f * item.height);
    EXPECT_DOUBLE_EQ(h.doc.project.lanes[0].shiftMs, -50.0);
    h.release();
    EXPECT_EQ(h.steps(), 1);
    EXPECT_EQ(h.publishes(), 3);

    h.ed.playing = true;
    // While playing the shift is locked: this press at the top would otherwise set +50 again.
    h.click(Rect{item.x + 2.0f, item.y, 0.0f, 0.0f});
    EXPECT_DOUBLE_EQ(h.doc.project.lanes[0].shiftMs, -50.0);
    EXPECT_EQ(h.steps(), 1);
}

TEST(EditorDrags, PaintThereAndBack)
{
    EditorHarness h;
    const GridLayout l = h.layout();
    h.step(0, 6).on = 1;
    const auto [x, y] = EditorHarness::centre(l.cell(0, 2));
    h.press(x, y);
    // One drag event crosses seven cells, and the stroke fills in those between. The first cell
    // was off, so the stroke switches on; step 6 is on already and publishes nothing.
    h.drag(EditorHarness::centre(l.cell(0, 9)).first, l.rowTop(4)); // the stroke stays on its lane
    std::string on;
    for (int s = 0; s < 12; ++s)
        on += char('0' + h.step(0, s).on);
    EXPECT_EQ(on, "001111111100");
    EXPECT_EQ(h.publishes(), 1 + 6); // the press, then steps 3 to 9 but 6
    EXPECT_EQ(h.ed.cursorStep, 9);
    h.drag(EditorHarness::centre(l.cell(0, 5)).first, y);
    EXPECT_EQ(h.publishes(), 7); // 8, 7, 6 and 5 have it already
    EXPECT_EQ(h.ed.cursorStep, 5);
    EXPECT_EQ(h.ed.cursorLane, 0);
    h.drag(l.gridX + l.gridWidth + 400.0f, y); // beyond the lane: its last step
    EXPECT_EQ(h.step(0, 15).on, 1);
    h.release();
    EXPECT_EQ(h.steps(), 1);
}

// Past a short lane's end the stroke stops at its last step: the steps beyond it stay as they were.
TEST(EditorDrags, PaintStopsAtAShortLanesLastStep)
{
    EditorHarness h;
    h.lane(1).length = 4;
    const GridLayout l = h.layout();
    const auto [x, y] = EditorHarness::centre(l.cell(1, 1));
    h.press(x, y);
    // The pointer is over column 9, but the lane has 4 steps, so the stroke and the cursor end at
    // step 3.
    h.drag(EditorHarness::centre(l.cell(0, 9)).first, y);
    std::string on;
    for (int s = 0; s < 8; ++s)
        on += char('0' + h.step(1, s).on);
    EXPECT_EQ(on, "01110000");
    EXPECT_EQ(h.ed.cursorStep, 3);
    h.release();
    EXPECT_EQ(h.steps(), 1);
}

TEST(EditorDrags, SliderDragIsOneUndoStep)
{
    EditorHarness h;
    h.step(0, 3).on = 1;
    // Slider row 0 is velocity and row 1 is probability.
    const Rect cell = h.layout().sliderCell(0, 3);
    h.press(cell.x + 5.0f, cell.y + cell.height - 0.5f);
    EXPECT_EQ(h.step(0, 3).velocity, 3); // half a unit above the bottom edge
    for (int i = 1; i <= 4; ++i)
        h.drag(cell.x + 5.0f, cell.y + cell.height - 10.0f * float(i));
    EXPECT_EQ(h.step(0, 3).velocity, 127);
    EXPECT_EQ(h.ed.velocity, 127);
    h.release();
    EXPECT_EQ(h.steps(), 1);

    const Rect knob = h.layout().sliderCell(1, 3);
    h.press(knob.x + 5.0f, knob.y + 20.0f);
    // A move of 2 units changes nothing yet. The next one counts from the press, so 5 units down
    // give 5 less, not 3.
    h.drag(knob.x + 5.0f, knob.y + 22.0f); // inside the dead zone
    h.drag(knob.x + 5.0f, knob.y + 25.0f);
    EXPECT_EQ(h.step(0, 3).probability, 95);
    h.release(); // moved: no click step
    EXPECT_EQ(h.step(0, 3).probability, 95);
    EXPECT_EQ(h.steps(), 2);
}

} // namespace
} // namespace cpn
