/*
 * Calls the editor's slider functions directly, below the level of mouse events, and checks how a
 * pointer position becomes a stored step value. hitSlider and zoneAt pick the slider and the part
 * of its cell, sliderRange gives the bounds, setField stores a value, and dragSlider and dragKnob
 * continue a drag armed beforehand. They work on the cursor lane, so a test fills its steps first,
 * then arms the drag, then moves the pointer. Where undo steps are counted none is expected: these
 * calls publish a change and leave recording it to the caller.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

// Arms a drag on the cursor lane as a press on the slider's cell does.
void armDrag(EditorHarness& h, Slider kind, int step, int zone, bool fine, float y, double startValue)
{
    const Rect r = h.ed.sliderRect(kind, step, h.W, h.H);
    Editor& e = h.ed;
    e.sliderDragActive = true;
    e.sliderDragChanged = false;
    e.sliderDragKind = kind;
    e.sliderDragZone = zone;
    e.sliderDragStep = step;
    e.sliderDragTop = r.y;
    e.sliderDragHeight = std::max(1.0f, r.height);
    e.sliderDragFine = fine;
    e.sliderDragValue = e.sliderDragStartValue = startValue;
    e.sliderDragLastY = y;
    e.sliderDragIsKnob = isKnob(kind);
    e.sliderDragMoved = false;
    // Zone 1 moves both ramp ends and needs their present values as a base. rebaseBoth reads them
    // from the step named by sliderDragStep, so the step must be filled before armDrag and the
    // field set before this call.
    if (zone == 1)
        e.rebaseBoth();
}

// The fraction is (value - low) / (high - low) over the slider's full range: 5 repeats out of 1 to
// 8 give 4/7, a stretch of 4 out of 1 to 16 gives 3/15 = 0.2. Values outside the range, like 0 or
// 9 repeats, stop at 0 and 1.
TEST(EditorSliders, KnobFractionCoversEachRange)
{
    struct Case {
        Slider s;
        int value;
        float fraction;
    } cases[] = {
        {Slider::Probability, 1, 0.0f},   {Slider::Probability, 100, 1.0f}, {Slider::Ratchet, 5, 4.0f / 7.0f},
        {Slider::Ratchet, 0, 0.0f},       {Slider::Ratchet, 9, 1.0f},       {Slider::Stretch, 16, 1.0f},
        {Slider::Stretch, 4, 0.2f},       {Slider::Velocity, 127, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(knobFraction(c.s, c.value), c.fraction) << int(c.s) << " " << c.value;
}

// A knob step is 15 for velocity and the ramp ends, 12 for probability and 1 for repeats and
// stretch, clamped to the shown range. A ramp end at 128 is stepped from that number, not from the
// velocity it stands for: down gives 128 - 15 = 113, up stops at 127. Stretch is also bounded by
// the steps left in the lane, so step 14 of 16 allows 2 at most, and a stored 16 becomes 2 either
// way.
TEST(EditorSliders, RangesAndKnobSteps)
{
    struct Case {
        Slider s;
        int stored;
        int step;
        int length;
        int lo, hi;
        int up, down;
    } cases[] = {
        {Slider::Velocity, 100, 0, 16, 1, 127, 115, 85},
        {Slider::Velocity, 120, 0, 16, 1, 127, 127, 105},
        {Slider::Velocity, 0, 3, 16, 1, 127, 15, 1}, // a stored 0 lies below the shown range
        {Slider::Probability, 100, 0, 16, 1, 100, 100, 88},
        {Slider::Ratchet, 1, 0, 16, 1, 8, 2, 1},
        {Slider::Ratchet, 8, 0, 16, 1, 8, 8, 7},
        {Slider::Stretch, 1, 14, 16, 1, 2, 2, 1}, // a hit cannot reach past the lane's end
        {Slider::Stretch, 16, 14, 16, 1, 2, 2, 2},
        {Slider::Stretch, 1, 0, 64, 1, 16, 2, 1},
        {Slider::Stretch, 9, 0, 64, 1, 16, 10, 8},
        {Slider::Stretch, 1, 40, 16, 1, 1, 1, 1}, // beyond the lane: one step at most
        {Slider::RampEnd, 128, 0, 16, 0, 127, 127, 113},
        {Slider::RampStart, 20, 0, 16, 0, 127, 35, 5},
    };
    // Indexed by the Slider's number, so the order has to follow the enum.
    const Document::StepField fields[] = {Document::StepField::Velocity, Document::StepField::Probability,
                                          Document::StepField::Repeats,  Document::StepField::Stretch,
                                          Document::StepField::RampStart, Document::StepField::RampEnd};
    for (const Case& c : cases) {
        for (const bool down : {false, true}) {
            EditorHarness h;
            h.ed.cursorLane = 2;
            h.lane(2).length = c.length;
            const int at = std::min(c.step, 63);
            ASSERT_TRUE(h.doc.setStepField(2, at, fields[int(c.s)], c.stored) || h.ed.sliderValue(c.s, at) == c.stored);
            int lo = -1, hi = -1;
            h.ed.sliderRange(c.s, c.step, lo, hi);
            EXPECT_EQ(lo, c.lo) << int(c.s) << " step " << c.step;
            EXPECT_EQ(hi, c.hi) << int(c.s) << " step " << c.step;
            const int expected = down ? c.down : c.up;
            // A step against the end of the range, such as 8 repeats going up, changes nothing: it
            // must return false and publish nothing.
            EXPECT_EQ(h.ed.stepKnob(c.s, c.step, down), expected != c.stored);
            EXPECT_EQ(h.ed.sliderValue(c.s, c.step), expected) << int(c.s) << " stored " << c.stored << " down " << down;
            EXPECT_EQ(h.publishes(), expected != c.stored ? 1 : 0);
            EXPECT_EQ(h.steps(), 0);
        }
    }
}

// The stored ranges are wider than the shown ones: velocity may hold 0 and a ramp end 128. A
// velocity change also becomes the editor's own velocity, kept at 1 or more, so storing 0 leaves 1
// there; the other sliders leave it at 100. Slider(9) is no named kind, yet it too has to take 7
// and read it back.
TEST(EditorSliders, SetFieldClampsToTheStoredRanges)
{
    struct Case {
        Slider s;
        int value;
        int stored;
        int editorVelocity;
    } cases[] = {
        {Slider::Velocity, 0, 0, 1},      {Slider::Velocity, 200, 127, 127}, {Slider::Velocity, 64, 64, 64},
        {Slider::Probability, 0, 1, 100}, {Slider::Ratchet, 12, 8, 100},     {Slider::Stretch, 40, 16, 100},
        {Slider::RampEnd, 500, 128, 100}, {Slider::RampStart, -3, 0, 100},   {Slider(9), 7, 7, 100},
    };
    for (const Case& c : cases) {
        EditorHarness h;
        h.step(0, 5) = Step{0, 100, 50, 2, 20, 20, 2};
        ASSERT_TRUE(h.ed.setField(c.s, 5, c.value)) << int(c.s) << " " << c.value;
        EXPECT_EQ(h.ed.sliderValue(c.s, 5), c.stored) << int(c.s) << " " << c.value;
        EXPECT_EQ(h.ed.velocity, c.editorVelocity);
        EXPECT_EQ(h.log, std::vector<std::string>{"publish"});
    }
    EditorHarness h;
    EXPECT_FALSE(h.ed.setField(Slider::Velocity, 5, 127)); // the default
    // Step 64, lane 16 and pattern 128 are out of range and must be turned down without a publish.
    // The cursor lane goes back to 0 before the last check, so only the pattern can be the cause.
    EXPECT_FALSE(h.ed.setField(Slider::Velocity, 64, 50));
    h.ed.cursorLane = 16;
    EXPECT_FALSE(h.ed.setField(Slider::Velocity, 0, 50));
    h.ed.cursorLane = 0;
    h.doc.project.shownPattern = 128;
    EXPECT_FALSE(h.ed.setField(Slider::Velocity, 0, 50));
    EXPECT_TRUE(h.log.empty());
}

TEST(EditorSliders, ZonesSplitARatchetedVelocityCell)
{
    EditorHarness h;
    const GridLayout l = h.layout();
    const Rect cell = h.ed.sliderRect(l, Slider::Velocity, 3);
    const float thirds[] = {cell.x + 1.0f, cell.x + cell.width / 2.0f, cell.x + cell.width - 1.0f};
    for (const float x : thirds)
        EXPECT_EQ(h.ed.zoneAt(l, x, 3), -1);
    EXPECT_EQ(h.ed.zoneValue(3, 1), 127);

    // Three repeats split the cell into thirds. The ramp runs from 40 to 128, read as the velocity
    // 100, so its middle is (40 + 100) / 2 = 70.
    h.step(0, 3) = Step{1, 100, 100, 3, 40, 128, 1};
    for (int zone = 0; zone < 3; ++zone)
        EXPECT_EQ(h.ed.zoneAt(l, thirds[zone], 3), zone);
    EXPECT_EQ(h.ed.zoneAt(l, cell.x - 30.0f, 3), 0);
    EXPECT_EQ(h.ed.zoneAt(l, cell.x + 5.0f * cell.width, 3), 2);
    EXPECT_EQ(h.ed.zoneValue(3, 0), 40);
    EXPECT_EQ(h.ed.zoneValue(3, 2), 100); // 128 stands for the step's own velocity
    EXPECT_EQ(h.ed.zoneValue(3, 1), 70);
    h.step(0, 3).rampStart = 41;
    EXPECT_EQ(h.ed.zoneValue(3, 1), 71); // 70.5 rounds away from zero
    EXPECT_EQ(h.ed.zoneValue(3, -1), 100);
}

TEST(EditorSliders, HitSliderFindsRowsWithinTheLaneAndOutsideStretchedHits)
{
    EditorHarness h;
    h.lane(0).length = 14;
    h.step(0, 12) = Step{1, 100, 100, 1, 128, 128, 4}; // reaches step 13, the lane's last
    h.step(0, 2) = Step{1, 100, 100, 1, 128, 128, 3};
    h.step(0, 3).on = 1; // covered, and still covers by its own stretch of 1 nothing further
    const GridLayout l = h.layout();
    // A step covered by a longer hit before it has no slider of its own: the stretch of 3 at step
    // 2 hides steps 3 and 4, even though 3 is on. The row doubles as the Slider's number, which
    // the check on a hit relies on.
    struct Case {
        int row;
        int step;
        bool hit;
    } cases[] = {{0, 0, true}, {1, 1, true}, {2, 2, true}, {3, 5, true}, {0, 3, false}, {2, 4, false},
                 {0, 11, true}, {0, 13, false}, {0, 14, false}, {3, 15, false}};
    for (const Case& c : cases) {
        const Rect cell = l.sliderCell(c.row, c.step);
        const auto [x, y] = EditorHarness::centre(cell);
        Slider s = Slider::RampEnd;
        int step = -1;
        EXPECT_EQ(h.ed.hitSlider(l, x, y, s, step), c.hit) << "row " << c.row << " step " << c.step;
        if (c.hit) {
            EXPECT_EQ(int(s), c.row);
            EXPECT_EQ(step, c.step);
        }
    }
    Slider s;
    int step = 0;
    const Rect velocityRow = l.sliderRow(0);
    EXPECT_FALSE(h.ed.hitSlider(l, 300.0f, velocityRow.y + velocityRow.height + 1.0f, s, step)); // the row gap
    // One unit left of the grid is a miss, and so is the right edge itself.
    EXPECT_FALSE(h.ed.hitSlider(l, l.gridX - 1.0f, velocityRow.y + 5.0f, s, step));
    EXPECT_FALSE(h.ed.hitSlider(l, l.gridX + l.gridWidth, velocityRow.y + 5.0f, s, step));
}

TEST(EditorSliders, HoverFollowsARunningDrag)
{
    EditorHarness h;
    h.step(0, 4) = Step{1, 100, 100, 2, 128, 128, 1};
    const GridLayout l = h.layout();
    const Rect cell = l.sliderCell(0, 4);
    Slider s;
    int step = 0, zone = 0;
    ASSERT_TRUE(h.ed.hoverSlider(cell.x + cell.width - 1.0f, cell.y + 2.0f, h.W, h.H, s, step, zone));
    EXPECT_EQ(s, Slider::Velocity);
    EXPECT_EQ(step, 4);
    EXPECT_EQ(zone, 2);
    EXPECT_FALSE(h.ed.hoverSlider(10.0f, 10.0f, h.W, h.H, s, step, zone));
    EXPECT_EQ(zone, -1);

    // A running drag outranks the pointer: at (10, 10), where nothing was hit before, the dragged
    // step and zone are still reported. RampStart is answered as Velocity because the ramp ends
    // share the velocity's cell.
    armDrag(h, Slider::RampStart, 4, 0, false, cell.y, 100.0);
    ASSERT_TRUE(h.ed.hoverSlider(10.0f, 10.0f, h.W, h.H, s, step, zone));
    EXPECT_EQ(s, Slider::Velocity);
    EXPECT_EQ(step, 4);
    EXPECT_EQ(zone, 0);

    armDrag(h, Slider::Stretch, 4, -1, false, cell.y, 1.0); // only the ramp kinds answer as the velocity
    ASSERT_TRUE(h.ed.hoverSlider(cell.x + 1.0f, cell.y + 2.0f, h.W, h.H, s, step, zone));
    EXPECT_EQ(s, Slider::Stretch);
    EXPECT_EQ(step, 4);
    EXPECT_EQ(zone, -1);
}

TEST(EditorSliders, RebaseBothReadsTheRampEnds)
{
    struct Case {
        uint8_t repeats, rampStart, rampEnd;
        int baseStart, baseEnd;
    } cases[] = {
        {1, 20, 30, 90, 90},   // no ratchet: both take the velocity
        {2, 20, 128, 20, 90},  // 128 stands for the velocity
    };
    for (const Case& c : cases) {
        EditorHarness h;
        h.step(0, 3) = Step{1, 90, 100, c.repeats, c.rampStart, c.rampEnd, 1};
        h.ed.sliderDragStep = 3;
        h.ed.rebaseBoth();
        EXPECT_EQ(h.ed.rampBaseStart, c.baseStart) << int(c.repeats);
        EXPECT_EQ(h.ed.rampBaseEnd, c.baseEnd) << int(c.repeats);
    }
}

// One drag script: the pointer's y positions in units above (negative: below) the anchor, each with its fine
// flag, and the value stored after each.
struct DragMove {
    float up;
    bool fine;
    int value;
};

// A plain bar drag maps the height in the cell straight to 1 to 127, so the middle gives 1 + 126 /
// 2 = 64 whatever the value was. In fine mode the pointer's travel counts instead, about 10 per
// cell height, even beyond the cell: from 100, two heights give 120. After the switch at 64, half
// a height more adds 5, which makes 69.
TEST(EditorSliders, BarDragsMapThePointer)
{
    EditorHarness h;
    const Rect cell = h.ed.sliderRect(Slider::Velocity, 0, h.W, h.H);
    const float top = cell.y;
    const float bottom = cell.y + cell.height;
    struct Script {
        const char* name;
        float anchor;
        bool fineAtPress;
        std::vector<DragMove> moves;
    } scripts[] = {
        {"absolute: top, bottom, middle", top,
         false,
         {{0.0f, false, 127}, {top - bottom, false, 1}, {(top - bottom) / 2.0f, false, 64}}},
        {"absolute beyond the cell clamps", top, false, {{50.0f, false, 127}, {-200.0f, false, 1}}},
        {"fine: a cell's height is about 10", bottom, true, {{cell.height, true, 110}, {2.0f * cell.height, true, 120}}},
        // Switching fine mode re-anchors on the present value, so the value does not jump.
        {"fine toggled mid-drag", bottom, false,
         {{cell.height / 2.0f, false, 64}, {cell.height / 2.0f, true, 64}, {cell.height, true, 69}}},
    };
    for (const Script& script : scripts) {
        EditorHarness run;
        run.step(0, 0) = Step{1, 100, 100, 1, 128, 128, 1};
        armDrag(run, Slider::Velocity, 0, -1, script.fineAtPress, script.anchor, 100.0);
        for (const DragMove& m : script.moves) {
            run.ed.dragSlider(script.anchor - m.up, m.fine);
            EXPECT_EQ(run.step(0, 0).velocity, m.value) << script.name << " at " << m.up;
        }
        EXPECT_TRUE(run.ed.sliderDragChanged) << script.name;
        EXPECT_EQ(run.steps(), 0);
    }
}

// A knob ignores the pointer until it is 3 units from the anchor, then counts the whole distance:
// 100 units cover the span, so 3 units take 50 to 52.97, stored as 53. The value stays unrounded
// across a switch to fine: 50 units take repeats to 1 + 3.5 = 4.5, stored as 5, and 100 fine units
// add 1.75, giving 6.25 and so 6, where a start from 5 would give 7.
TEST(EditorSliders, KnobDragsWaitForThreeUnits)
{
    struct Script {
        const char* name;
        Slider kind;
        int start;
        // Step 13 leaves room for a stretch of 3. With a travel of 15 per 100 units, 10 units add
        // 1.5 and 2.5 rounds to 3; a travel of only 2 would leave it at 1.
        int step;
        std::vector<DragMove> moves;
    } scripts[] = {
        {"dead zone", Slider::Probability, 50, 0, {{2.0f, false, 50}, {-2.9f, false, 50}, {3.0f, false, 53}}},
        {"once moved, back to the anchor", Slider::Probability, 50, 0, {{10.0f, false, 60}, {0.0f, false, 50}}},
        // Going fine re-anchors where the pointer is; from there 400 units cover the span.
        {"fine is a quarter", Slider::Ratchet, 1, 0, {{100.0f, true, 1}, {200.0f, true, 3}, {500.0f, true, 8}}},
        {"fine toggled keeps the value", Slider::Ratchet, 1, 0,
         {{50.0f, false, 5}, {50.0f, true, 5}, {150.0f, true, 6}}},
        {"stretch travels 15 whatever its range", Slider::Stretch, 1, 13, {{10.0f, false, 3}, {100.0f, false, 3}}},
        {"down to the bottom", Slider::Probability, 50, 0, {{-300.0f, false, 1}}},
    };
    for (const Script& script : scripts) {
        EditorHarness h;
        const Document::StepField field = script.kind == Slider::Probability ? Document::StepField::Probability
            : script.kind == Slider::Ratchet                                 ? Document::StepField::Repeats
                                                                             : Document::StepField::Stretch;
        h.doc.setStepField(0, script.step, field, script.start);
        const float anchor = 250.0f;
        armDrag(h, script.kind, script.step, -1, false, anchor, script.start);
        int changes = 0;
        int last = script.start;
        for (const DragMove& m : script.moves) {
            h.ed.dragKnob(anchor - m.up, m.fine);
            const int v = h.ed.sliderValue(script.kind, script.step);
            EXPECT_EQ(v, m.value) << script.name << " at " << m.up;
            changes += v != last;
            last = v;
        }
        // One publish per change of the stored value: moves inside the dead zone, or too small to
        // alter the rounded value, stay silent.
        EXPECT_EQ(h.publishes(), changes) << script.name;
        EXPECT_EQ(h.ed.sliderDragChanged, changes > 0) << script.name;
    }
}

// The pointer's height sets a new centre between 0 and 127 and both ends shift by the same amount,
// so their distance is kept. For 40 and 100 at the top the centre would go from 70 to 127, but the
// end has only 27 left, so the ramp becomes 67 and 127. A moved ramp holds plain numbers: a start
// of 128 turns into 90 + 9 = 99.
TEST(EditorSliders, MiddleZoneMovesTheWholeRamp)
{
    struct Case {
        int start, end;
        float f; // pointer height in the cell, 0 bottom to 1 top
        int newStart, newEnd;
    } cases[] = {
        {40, 100, 1.0f, 67, 127}, // the higher end stops at 127
        {40, 100, 0.0f, 0, 60},   // the lower end stops at 0
        {40, 100, 0.5f, 34, 94},  // centre 70 moved to 64
        {41, 100, 0.5f, 34, 93},  // an odd sum: centre 70.5 counts as 71
        {128, 20, 0.5f, 99, 29},  // 128 reads as the velocity, 90: centre 55 moved to 64
    };
    for (const Case& c : cases) {
        EditorHarness h;
        h.step(0, 0) = Step{1, 90, 100, 4, uint8_t(c.start), uint8_t(c.end), 1};
        const Rect cell = h.ed.sliderRect(Slider::RampStart, 0, h.W, h.H);
        armDrag(h, Slider::RampStart, 0, 1, false, cell.y, h.ed.zoneValue(0, 1));
        h.ed.dragSlider(cell.y + (1.0f - c.f) * cell.height, false);
        EXPECT_EQ(h.step(0, 0).rampStart, c.newStart) << c.start << ".." << c.end << " at " << c.f;
        EXPECT_EQ(h.step(0, 0).rampEnd, c.newEnd) << c.start << ".." << c.end << " at " << c.f;
        EXPECT_EQ(h.step(0, 0).velocity, 90);
        EXPECT_TRUE(h.ed.sliderDragChanged);
    }
}

TEST(EditorSliders, SideZonesDragOneRampEnd)
{
    EditorHarness h;
    h.step(0, 0) = Step{1, 90, 100, 4, 128, 128, 1};
    const Rect cell = h.ed.sliderRect(Slider::RampEnd, 0, h.W, h.H);
    armDrag(h, Slider::RampEnd, 0, 2, false, cell.y, 90.0);
    h.ed.dragSlider(cell.y + cell.height, false);
    EXPECT_EQ(h.step(0, 0).rampEnd, 0); // the ramp kinds reach 0, the velocity bar stops at 1
    // The other end keeps its 128 and so still stands for the velocity.
    EXPECT_EQ(h.step(0, 0).rampStart, 128);
    h.ed.dragSlider(cell.y + cell.height, true); // going fine re-reads the zone's value: no jump
    EXPECT_EQ(h.step(0, 0).rampEnd, 0);
    EXPECT_DOUBLE_EQ(h.ed.sliderDragValue, 0.0);
    EXPECT_EQ(h.publishes(), 1);
}

} // namespace
} // namespace cpn
