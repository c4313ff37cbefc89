/*
 * Checks the grid's geometry as plain numbers: the window height from the lane count, the
 * rectangles of rows, cells and panel, and the way back from a position to a lane and step.
 * Layouts come from referenceLayout(), or straight from the constructor where page, window size or
 * lane count matters; the tests share no state. A hit passes from row and column through the page
 * offset to the lane's length. The expected numbers depend on one another, so a changed default in
 * GridMetrics moves several tests at once.
 */
#include "editor/logic/GridLayout.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cpn {
namespace {

using test::referenceLayout;

// The absolute tolerance of a thousandth absorbs float rounding. Failures are reported at these
// lines, so the calling case has to be found from the test name and the values.
void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(GridMetrics, WindowHeightFollowsTheLaneCount)
{
    const GridMetrics m;
    EXPECT_FLOAT_EQ(fixedHeight(m), 319.0f);
    // The lane count is clamped to 1 to 16. The height is the fixed 319 plus 50 for the expanded
    // row and 25 for each other row: six lanes give 319 + 50 + 125 = 494.
    const int cases[][2] = {{-3, 369}, {1, 369}, {6, 494}, {16, 744}, {40, 744}};
    for (const auto& c : cases)
        EXPECT_EQ(windowHeight(m, c[0]), c[1]) << c[0];
}

TEST(GridMetrics, EveryLaneCountFillsItsWindowAtRowScaleOne)
{
    for (int lanes = 1; lanes <= 16; ++lanes) {
        const GridLayout l(985.0f, float(windowHeight(GridMetrics{}, lanes)), lanes, 16, GridMetrics{}, 0, 0, 1, 60);
        EXPECT_FLOAT_EQ(l.rowScale, 1.0f) << lanes;
    }
}

TEST(GridLayout, ReferenceWindowDerivedValues)
{
    const GridLayout l = referenceLayout();
    EXPECT_FLOAT_EQ(l.gridX, 256.0f);
    EXPECT_FLOAT_EQ(l.barTop, 76.0f);
    EXPECT_FLOAT_EQ(l.gridTop, 105.0f);
    EXPECT_FLOAT_EQ(l.gridWidth, 690.0f);
    // 494 less the fixed 319 leaves 175, exactly one row of 50 and five of 25, hence the scale of
    // 1.
    EXPECT_FLOAT_EQ(l.gridHeight, 175.0f);
    EXPECT_FLOAT_EQ(l.rowScale, 1.0f);
    EXPECT_FLOAT_EQ(l.columnWidth, 43.125f);
    EXPECT_FLOAT_EQ(l.panelHeight, 172.0f);
    // The span is the panel's 172 plus the gap of 8 above it, so the panel starts at 105 + 50 + 8
    // = 163.
    EXPECT_FLOAT_EQ(l.panelSpan, 180.0f);
    EXPECT_FLOAT_EQ(l.panelTop, 163.0f);
    EXPECT_FLOAT_EQ(l.right, 979.0f);
}

TEST(GridLayout, ConstructionClampsTheCounts)
{
    const GridLayout low(985.0f, 494.0f, 0, 0, GridMetrics{}, -4, -2, 0, -7);
    EXPECT_EQ(low.lanes, 1);
    EXPECT_EQ(low.columns, 1);
    EXPECT_EQ(low.expandedLane, 0);
    EXPECT_EQ(low.pages, 1);
    EXPECT_EQ(low.page, 0);
    EXPECT_EQ(low.firstKey, -7);
    // Indices are clamped against the clamped counts: the pages are first cut from 9 to 4, then
    // page 7 becomes 3. The first key is kept as given, even outside the note range.
    const GridLayout high(985.0f, 494.0f, 6, 16, GridMetrics{}, 9, 7, 9, 200);
    EXPECT_EQ(high.expandedLane, 5);
    EXPECT_EQ(high.pages, 4);
    EXPECT_EQ(high.page, 3);
    EXPECT_EQ(high.firstKey, 200);
}

TEST(GridLayout, RowsMakeRoomForTheSliderPanelBelowTheExpandedRow)
{
    const GridLayout l = referenceLayout();
    const float tops[] = {105, 335, 360, 385, 410, 435};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(l.rowTop(i), tops[i]) << i;
        EXPECT_FLOAT_EQ(l.rowHeight(i), i == 0 ? 50.0f : 25.0f) << i;
    }
    // The panel fills the room exactly: it ends where the next row begins.
    EXPECT_FLOAT_EQ(l.panelTop + l.panelHeight, l.rowTop(1));

    // Rows above the expanded lane stay put, so two rows of 25 place lane 2 at 155; only lane 3
    // and those after it move down by the span of 180.
    const GridLayout middle = referenceLayout(2);
    EXPECT_FLOAT_EQ(middle.rowTop(2), 155.0f);
    EXPECT_FLOAT_EQ(middle.rowTop(3), 155.0f + 50.0f + 180.0f);
    EXPECT_FLOAT_EQ(middle.panelTop, 213.0f);
}

TEST(GridLayout, TallerWindowScalesRowsButNotThePanel)
{
    // The rows get 669 - 319 = 350 for a nominal 175, hence scale 2. The extra 200 of width all
    // goes to the grid.
    const GridLayout l(1185.0f, 669.0f, 6, 16, GridMetrics{}, 1, 0, 1, 60);
    EXPECT_FLOAT_EQ(l.gridWidth, 890.0f);
    EXPECT_FLOAT_EQ(l.right, 1179.0f);
    EXPECT_FLOAT_EQ(l.rowScale, 2.0f);
    EXPECT_FLOAT_EQ(l.rowHeight(0), 50.0f);
    EXPECT_FLOAT_EQ(l.rowHeight(1), 100.0f);
    EXPECT_FLOAT_EQ(l.panelTop, 105.0f + 150.0f + 8.0f);
    EXPECT_FLOAT_EQ(l.rowTop(2), 105.0f + 2.0f * 75.0f + 180.0f);
    EXPECT_FLOAT_EQ(l.sliderRow(3).height, 42.0f);
    EXPECT_FLOAT_EQ(l.rowSlot(12).x, 1129.0f);
}

TEST(GridLayout, SliderPanelRows)
{
    const GridLayout l = referenceLayout();
    expectRect(l.sliderRow(0), 256, 163, 690, 40);
    // The first slider row is 40 high with a gap of 6 after it, 163 + 40 + 6 = 209. The others
    // follow without gaps and end at 335, the panel's bottom.
    expectRect(l.sliderRow(1), 256, 209, 690, 42);
    expectRect(l.sliderRow(2), 256, 251, 690, 42);
    expectRect(l.sliderRow(3), 256, 293, 690, 42);
    EXPECT_FLOAT_EQ(l.rowOffset(-1), 0.0f);
    expectRect(l.sliderCell(2, 3), 256 + 3 * 43.125f, 251, 43.125f, 42);
    expectRect(l.previewArea(), 0, 163, 256, 172);
}

TEST(GridLayout, CellsCapsulesAndHeadTags)
{
    // Page 1 starts at step 16, so step 18 lies in column 2. Capsules and head tags leave 3 free
    // above and below: 50 - 6 = 44 and 25 - 6 = 19.
    const GridLayout paged(985.0f, 494.0f, 6, 16, GridMetrics{}, 0, 1, 2, 60);
    expectRect(paged.cell(1, 18), 256 + 2 * 43.125f, 335, 43.125f, 25);
    expectRect(paged.capsuleBox(0, 16, 3), 256, 108, 3 * 43.125f, 44);
    expectRect(paged.headTag(1), 6, 338, 242, 19);
    EXPECT_NEAR(paged.lastCapsuleRight(), 946.0f - 0.104f * 43.125f / 2.0f, 1e-3f);
}

TEST(GridLayout, LengthHandleOnlyOnThePageOfTheLastStep)
{
    const float cw = 43.125f;
    const float fillInset = (1.0f - 0.896f) * cw / 2.0f;
    // Lengths count as 1 to 64, so 0 acts as 1 and 99 ends in the last column of page 3. Length 4
    // puts the handle at 256 + 172.5 - 2.24 + 2 = 428.26 and the label 14 further on. Length 20
    // ends on page 1, so page 0 has an empty handle and its label sits right of the grid at 953.
    struct Case {
        int page, pages, length;
        bool handle;
        float handleX, labelX;
    } cases[] = {
        {0, 1, 16, true, 256 + 16 * cw - fillInset + 2, 256 + 16 * cw - fillInset + 16},
        {0, 1, 4, true, 256 + 4 * cw - fillInset + 2, 256 + 4 * cw - fillInset + 16},
        {0, 2, 20, false, 0, 953},
        {1, 2, 20, true, 256 + 4 * cw - fillInset + 2, 256 + 4 * cw - fillInset + 16},
        {0, 1, 0, true, 256 + cw - fillInset + 2, 256 + cw - fillInset + 16},
        {3, 4, 99, true, 256 + 16 * cw - fillInset + 2, 256 + 16 * cw - fillInset + 16},
    };
    for (const Case& c : cases) {
        const GridLayout l(985.0f, 494.0f, 6, 16, GridMetrics{}, 0, c.page, c.pages, 60);
        const Rect handle = l.lengthHandle(1, c.length);
        const Rect label = l.lengthLabel(1, c.length);
        if (c.handle)
            expectRect(handle, c.handleX, 335, 14, 25);
        else
            EXPECT_EQ(handle, Rect{});
        expectRect(label, c.labelX, 335, 26, 25);
    }
}

TEST(GridLayout, StepAtStaysInsideTheLane)
{
    const GridLayout l(985.0f, 494.0f, 6, 16, GridMetrics{}, 0, 1, 3, 60);
    for (float x = -5000.0f; x < 5000.0f; x += 7.3f)
        for (const int length : {0, 1, 5, 20, 40, 64}) {
            const int step = l.stepAt(x, length);
            EXPECT_GE(step, 0);
            EXPECT_LT(step, std::max(length, 1));
        }
    EXPECT_EQ(l.stepAt(256.0f + 2.5f * 43.125f, 64), 18);
    // A float this large does not fit an int, and converting it would be undefined, so the clamp
    // has to come before the conversion.
    EXPECT_EQ(l.stepAt(1e30f, 64), 63);
    EXPECT_EQ(l.stepAt(-1e30f, 64), 0);
    // Unlike stepAt(), columnAt() does not clamp: it gives -1 left of the grid and 20 beyond its
    // sixteen columns.
    EXPECT_EQ(l.columnAt(255.0f), -1);
    EXPECT_EQ(l.columnAt(256.0f + 20.0f * 43.125f), 20);
}

TEST(GridLayout, LaneAtAboveInAndBelowTheGrid)
{
    for (int expanded = 0; expanded < 6; ++expanded) {
        const GridLayout l = referenceLayout(expanded);
        EXPECT_EQ(l.laneAt(-100.0f), 0);
        EXPECT_EQ(l.laneAt(10000.0f), 5);
        // The panel counts as part of the expanded lane here, whereas hit() finds no cell in it.
        for (float y = l.panelTop; y < l.panelTop + l.panelHeight; y += 1.0f)
            EXPECT_EQ(l.laneAt(y), expanded) << y;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(l.laneAt(test::centreY(l.lane(i))), i);
    }
}

TEST(GridLayout, CellHitTest)
{
    Project p;
    p.patterns[60].lanes[2].length = 5;
    p.patterns[60].lanes[3].length = 0;   // counts as one step
    p.patterns[60].lanes[4].length = 100; // counts as 64
    const GridLayout l = referenceLayout();
    const float cw = 43.125f;
    // Far edges are exclusive: x = 945.99 is still column 15 and 946 is outside, as y = 459.9 is
    // lane 5 and 460 is not. At x = 300 the column is 44 / 43.125, rounded down to 1.
    struct Case {
        float x, y;
        bool found;
        int lane, step;
    } cases[] = {
        {256.0f + 0.5f * cw, 130.0f, true, 0, 0},
        {256.0f + 15.5f * cw, 372.0f, false, 0, 0},             // beyond lane 2's length
        {256.0f + 4.5f * cw, 372.0f, true, 2, 4},
        {256.0f + 5.5f * cw, 372.0f, false, 0, 0},
        {945.99f, 130.0f, true, 0, 15},
        {946.0f, 130.0f, false, 0, 0},
        {255.9f, 130.0f, false, 0, 0},
        {300.0f, 104.9f, false, 0, 0},
        {300.0f, 157.0f, false, 0, 0},                          // the gap above the panel
        {300.0f, 250.0f, false, 0, 0},                          // inside the panel
        {300.0f, 335.0f, true, 1, 1},
        {256.0f + 0.5f * cw, 397.0f, true, 3, 0},
        {256.0f + 1.5f * cw, 397.0f, false, 0, 0},
        {945.99f, 422.0f, true, 4, 15},
        {300.0f, 459.9f, true, 5, 1},
        {300.0f, 460.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        int lane = -1;
        int step = -1;
        EXPECT_EQ(l.hit(c.x, c.y, p, lane, step), c.found) << c.x << "," << c.y;
        if (c.found) {
            EXPECT_EQ(lane, c.lane) << c.x << "," << c.y;
            EXPECT_EQ(step, c.step) << c.x << "," << c.y;
        }
    }
}

TEST(GridLayout, CellHitTestUsesThePageAndTheShownPattern)
{
    Project p;
    p.patterns[61].lanes[0].length = 40;
    p.shownPattern = 61;
    // The first key stays 60 while pattern 61 is shown, so the length must come from shownPattern.
    // Page 2 starts at step 32, making column 7 step 39, the last of 40.
    const GridLayout l(985.0f, 494.0f, 6, 16, GridMetrics{}, 0, 2, 3, 60);
    int lane = -1;
    int step = -1;
    ASSERT_TRUE(l.hit(256.0f + 7.5f * 43.125f, 130.0f, p, lane, step));
    EXPECT_EQ(step, 39);
    EXPECT_FALSE(l.hit(256.0f + 8.5f * 43.125f, 130.0f, p, lane, step));
    p.shownPattern = 128;
    EXPECT_FALSE(l.hit(256.0f + 0.5f * 43.125f, 130.0f, p, lane, step));
}

} // namespace
} // namespace cpn
