/*
 * Checks what one turn of the wheel does to the field under the pointer. A table row sets a
 * starting value, turns the wheel over a place in the layout, and compares the returned flag, the
 * new value and the number of callbacks. Only the sign of the delta counts, so 3.0 and 120.0 both
 * move by one unit. A changed project value is published and makes one undo step, whereas the zoom
 * only reports a changed setting.
 */
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpn {
namespace {

TEST(EditorWheel, OneUnitPerEvent)
{
    using Place = std::function<Rect(const GridLayout&)>;
    const Place next = [](const GridLayout& l) { return l.nextButton(); };
    const Place maxLength = [](const GridLayout& l) { return l.lengthButton(); };
    const Place laneLength = [](const GridLayout& l) { return l.laneItem(0, LaneItem::Length); };
    const Place laneNote = [](const GridLayout& l) { return l.laneItem(0, LaneItem::Note); };
    const Place cell = [](const GridLayout& l) { return l.cell(1, 3); };
    // The zoom goes to the next multiple of five in the wheel's direction: 103 becomes 105 or 100,
    // not 108 or 98.
    const Place zoom = [](const GridLayout& l) { return l.optionsField(10); };
    const Place channel = [](const GridLayout& l) { return l.optionsField(0); };
    const Place low = [](const GridLayout& l) { return l.optionsField(1); };
    const Place choice = [](const GridLayout& l) { return l.optionsField(4); };
    const Place outside = [](const GridLayout& l) { return l.cell(0, 15); };
    const Place laneInPanel = [](const GridLayout& l) { return l.laneItem(0, LaneItem::Solo); }; // under the panel
    // handled and steps are separate because a field at the end of its range still takes the event
    // without an edit. For the next pattern, none is stored as -1 but read as 59, one below the
    // lowest choice of 60: turning up from none gives 60, and turning down from 60 gives none
    // again.
    struct Case {
        const char* name;
        bool panel;
        Place place;
        int id; // the field whose value is checked
        int before;
        float delta;
        bool handled;
        int after;
        int steps;
    } cases[] = {
        {"next up from none", false, next, 103, -1, 3.0f, true, 60, 1},
        {"next down to none", false, next, 103, 60, -0.1f, true, 59, 1},
        {"next down at none", false, next, 103, -1, -1.0f, true, 59, 0},
        {"next up at the range's end", false, next, 103, 83, 1.0f, true, 83, 0},
        {"max length", false, maxLength, 102, 0, 120.0f, true, 1, 1},
        {"max length at 0", false, maxLength, 102, 0, -1.0f, true, 0, 0},
        {"lane length at 64", false, laneLength, 100, 64, 1.0f, true, 64, 0},
        {"lane length", false, laneLength, 100, 16, -1.0f, true, 15, 1},
        {"lane note auditions", false, laneNote, 101, 36, 1.0f, true, 37, 1},
        {"a zero delta", false, laneNote, 101, 36, 0.0f, false, 36, 0},
        {"a cell is no wheel target", false, cell, 101, 36, 1.0f, false, 36, 0},
        {"zoom up in fives", true, zoom, 10, 103, 1.0f, true, 105, 0},
        {"zoom down in fives", true, zoom, 10, 103, -1.0f, true, 100, 0},
        {"zoom at its top", true, zoom, 10, 200, 1.0f, true, 200, 0},
        {"channel", true, channel, 0, 16, 1.0f, true, 16, 0},
        {"channel down", true, channel, 0, 10, -1.0f, true, 9, 1},
        {"capture low", true, low, 1, 60, 1.0f, true, 61, 1},
        {"panel: a zero delta is handled", true, channel, 0, 10, 0.0f, true, 10, 0},
        {"panel: a choice is handled and stays", true, choice, 4, 0, 1.0f, true, 0, 0},
        {"panel: a lane item is handled and stays", true, laneInPanel, 101, 36, 1.0f, true, 36, 0},
        {"panel: outside is not handled", true, outside, 101, 36, 1.0f, false, 36, 0},
    };
    // With the panel open, an event over it counts as handled even if nothing can move, as with a
    // zero delta, a choice field or a lane item lying beneath it. Outside the panel it is not
    // handled.
    for (const Case& c : cases) {
        EditorHarness h;
        h.ed.optionsOpen = c.panel;
        // Ids without a case here, such as 101 for the lane note, start from the harness's
        // defaults, so before must equal the default in those rows.
        switch (c.id) {
        case 103:
            h.shown().next = c.before;
            break;
        case 102:
            h.shown().master = c.before;
            break;
        case 100:
            h.lane(0).length = c.before;
            break;
        case 10:
            h.ed.settings.defaultZoom = c.before;
            break;
        case 0:
            h.doc.project.midiChannel = c.before;
            break;
        default:
            break;
        }
        EXPECT_EQ(h.wheel(c.place(h.layout()), c.delta), c.handled) << c.name;
        // optionValue reads lane fields from optionLane, which the wheel itself may set. Fixing it
        // to 0 makes rows that hit no lane read lane 0 too.
        h.ed.optionLane = 0;
        EXPECT_EQ(h.ed.optionValue(c.id), c.after) << c.name;
        EXPECT_EQ(h.steps(), c.steps) << c.name;
        EXPECT_EQ(h.publishes(), c.steps) << c.name; // the zoom is a setting: no publish
        EXPECT_EQ(h.count("settings"), c.id == 10 && c.after != c.before ? 1 : 0) << c.name;
        // A note is auditioned only when it really changed, so the zero delta and the rows that
        // miss the field expect none.
        EXPECT_EQ(h.count("audition"), c.id == 101 && c.after != c.before ? 1 : 0) << c.name;
    }
}

TEST(EditorWheel, NotWhileNaming)
{
    EditorHarness h;
    h.ed.nameEntry = 99;
    EXPECT_FALSE(h.wheel(h.layout().nextButton(), 1.0f));
    // The field still holds none, so the refused event left no trace.
    EXPECT_EQ(h.shown().next, -1);
}

TEST(EditorWheel, TheLaneUnderThePointer)
{
    EditorHarness h;
    // Only the cursor's lane shows its length field, so the cursor has to be in lane 3 before the
    // layout is taken.
    h.ed.cursorLane = 3;
    ASSERT_TRUE(h.wheel(h.layout().laneItem(3, LaneItem::Length), 1.0f));
    EXPECT_EQ(h.lane(3).length, 17);
    EXPECT_EQ(h.lane(0).length, 16);
    // The wheel leaves optionLane on the lane it acted on.
    EXPECT_EQ(h.ed.optionLane, 3);
}

} // namespace
} // namespace cpn
