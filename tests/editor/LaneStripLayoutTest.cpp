/*
 * Checks where the controls of a lane's strip lie and which control a position hits. laneItem()
 * gives a rectangle for a lane and item, and hitLaneItem() goes the other way and writes lane and
 * item through its references. An empty rectangle means that the item is not shown, as for the
 * second line of controls on a collapsed lane. The sizes follow the row heights, so the lane count
 * and the expanded lane affect them all.
 */
#include "editor/logic/GridLayout.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

namespace cpn {
namespace {

using test::referenceLayout;

struct ItemCase {
    LaneItem item;
    Rect expanded; // on lane 0, the cursor lane
    Rect collapsed; // on lane 1
};

TEST(LaneStripLayout, ItemsOfTheReferenceWindow)
{
    const GridLayout l = referenceLayout();
    // Lane 0 rows: t = 108, h = 44, half = 22; lane 1: t = 338, h = 19. b = 22, R = 248.
    const ItemCase cases[] = {
        {LaneItem::Solo, {226, 108, 22, 22}, {226, 338, 22, 19}},
        {LaneItem::Mute, {204, 108, 22, 22}, {204, 338, 22, 19}},
        {LaneItem::Direction, {176, 108, 28, 22}, {176, 338, 28, 19}},
        {LaneItem::Speed, {140, 108, 36, 22}, {140, 338, 36, 19}},
        {LaneItem::Name, {6, 108, 84, 22}, {6, 338, 84, 19}},
        {LaneItem::Length, {90, 108, 50, 22}, {}},
        {LaneItem::Note, {122, 130, 62, 22}, {}},
        {LaneItem::Learn, {184, 130, 64, 22}, {}},
        {LaneItem::Random, {10, 130, 22, 22}, {}},
        {LaneItem::Copy, {32, 130, 22, 22}, {}},
        {LaneItem::Paste, {54, 130, 22, 22}, {}},
        {LaneItem::Clear, {76, 130, 22, 22}, {}},
        {LaneItem::Shift, {953.5f, 163, 18, 164.825f}, {}},
    };
    for (const ItemCase& c : cases) {
        const Rect e = l.laneItem(0, c.item);
        const Rect o = l.laneItem(1, c.item);
        EXPECT_NEAR(e.x, c.expanded.x, 1e-3f) << int(c.item);
        EXPECT_NEAR(e.y, c.expanded.y, 1e-3f) << int(c.item);
        EXPECT_NEAR(e.width, c.expanded.width, 1e-3f) << int(c.item);
        EXPECT_NEAR(e.height, c.expanded.height, 1e-3f) << int(c.item);
        EXPECT_EQ(o, c.collapsed) << int(c.item);
    }
}

TEST(LaneStripLayout, ShiftEndsWithThePanelWithoutAKnobFunction)
{
    GridMetrics m;
    // With no function to tell where the knob ends, Shift takes the panel's full height of 172.
    m.knobBottom = nullptr;
    const GridLayout l(985.0f, 494.0f, 6, 16, m, 0, 0, 1, 60);
    const Rect shift = l.laneItem(0, LaneItem::Shift);
    EXPECT_FLOAT_EQ(shift.y, l.panelTop);
    EXPECT_FLOAT_EQ(shift.y + shift.height, l.panelTop + l.panelHeight);
}

TEST(LaneStripLayout, IconsShrinkToHalfARowAndButtonsFollowTheExpandedRow)
{
    // Sixteen lanes in the six-lane window: every row a little under half its nominal height.
    const GridLayout l(985.0f, 494.0f, 16, 16, GridMetrics{}, 3, 0, 1, 60);
    const float scale = 175.0f / 425.0f;
    // The scale of about 0.412 makes the expanded row 20.59 high and half its inside 7.29. A
    // collapsed lane's icons take that width too, but their height comes from their own row, 10.29
    // - 6 = 4.29.
    const float half = (50.0f * scale - 6.0f) / 2.0f;
    EXPECT_NEAR(l.laneItem(3, LaneItem::Random).width, half, 1e-4f);
    EXPECT_NEAR(l.laneItem(4, LaneItem::Solo).width, half, 1e-4f);
    EXPECT_NEAR(l.laneItem(4, LaneItem::Solo).height, 25.0f * scale - 6.0f, 1e-4f);
}

TEST(LaneStripLayout, LanesOutsideTheLayoutShowNothing)
{
    const GridLayout l = referenceLayout();
    EXPECT_EQ(l.laneItem(6, LaneItem::Name), Rect{});
    EXPECT_EQ(l.laneItem(-1, LaneItem::Solo), Rect{});
    // The item count is one past the last valid item and has to give an empty rectangle, like a
    // lane out of range.
    EXPECT_EQ(l.laneItem(0, LaneItem(kLaneItemCount)), Rect{});
}

TEST(LaneStripLayout, HitFindsLaneAndItem)
{
    // With lane 2 expanded its panel covers 213 to 385, so y = 395 falls in lane 3, and y = 250
    // belongs to lane 2, where only Shift is hit.
    const GridLayout l = referenceLayout(2);
    int lane = -1;
    LaneItem item = LaneItem::Name;
    ASSERT_TRUE(l.hitLaneItem(230.0f, 395.0f, lane, item)); // below the panel: lane 3
    EXPECT_EQ(lane, 3);
    EXPECT_EQ(item, LaneItem::Solo);
    ASSERT_TRUE(l.hitLaneItem(960.0f, 250.0f, lane, item));
    EXPECT_EQ(lane, 2);
    EXPECT_EQ(item, LaneItem::Shift);
    EXPECT_FALSE(l.hitLaneItem(5.0f, 130.0f, lane, item));  // left margin
    EXPECT_FALSE(l.hitLaneItem(100.0f, 250.0f, lane, item)); // the preview area
}

} // namespace
} // namespace cpn
