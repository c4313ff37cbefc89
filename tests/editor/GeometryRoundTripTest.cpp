/*
 * Checks that GridLayout's drawing and hit testing agree: a rectangle is asked for, and the lookup
 * at a point inside it has to return the same lane, step, key, page or item. Lane items and cells
 * go through forEachLayout, which builds thousands of layouts, while the bar across the pages and
 * first keys has its own loops. The last test only asks that rectangles stay finite when the
 * window is too small for the grid.
 */
#include "editor/logic/GridLayout.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cpn {
namespace {

using test::centreX;
using test::centreY;

struct WindowSize {
    float width, height;
};

// The last sizes are too small to hold the editor, so that clamped and empty rectangles are
// covered as well.
constexpr WindowSize kSizes[] = {{985, 494}, {985, 744}, {1185, 669}, {1970, 1488}, {700, 400}, {300, 200}, {1, 1}};

// An item without any area is taken as not drawn, and the tests below skip it where they allow for
// that.
bool shown(const Rect& r)
{
    return r.width > 0.0f && r.height > 0.0f;
}

bool finite(const Rect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Every layout the editor can build over the sizes, lane counts, expanded lanes, pages and column counts
// (lanes shorter than a page give fewer, wider columns).
template <class Check>
void forEachLayout(Check check)
{
    // 7 sizes, 136 pairs of lane count and expanded lane, 2 page counts and 2 column counts make
    // 3808 layouts, so a check should stay cheap.
    for (const WindowSize& size : kSizes)
        for (int lanes = 1; lanes <= 16; ++lanes)
            for (int expanded = 0; expanded < lanes; ++expanded)
                for (const int pages : {1, 4})
                    for (const int columns : {16, 5}) {
                        // The page shown is the last one: page 0 of 1 or page 3 of 4.
                        const GridLayout l(size.width, size.height, lanes, columns, GridMetrics{}, expanded,
                                           pages - 1, pages, 60);
                        check(l);
                    }
}

TEST(GeometryRoundTrip, LaneItemsAreFoundAtTheirCentres)
{
    forEachLayout([](const GridLayout& l) {
        for (int lane = 0; lane < l.lanes; ++lane)
            for (int i = 0; i < kLaneItemCount; ++i) {
                const Rect r = l.laneItem(lane, LaneItem(i));
                // Tested before the skip below, because a NaN size compares false in shown() and
                // would pass as a hidden item. A failed ASSERT leaves only this call of the
                // lambda, and the loop goes on with the next layout.
                ASSERT_TRUE(finite(r));
                if (!shown(r))
                    continue;
                // Starts at -1 so that a lookup which returns true without setting the lane fails.
                int foundLane = -1;
                LaneItem found = LaneItem::Name;
                ASSERT_TRUE(l.hitLaneItem(centreX(r), centreY(r), foundLane, found))
                    << l.width << "x" << l.height << " lanes " << l.lanes << " lane " << lane << " item " << i;
                EXPECT_EQ(foundLane, lane);
                EXPECT_EQ(found, LaneItem(i));
            }
    });
}

TEST(GeometryRoundTrip, CellsAreFoundAtTheirCentres)
{
    Project p;
    // 64 steps fill four pages of 16, so the steps on page 3 exist and can be hit.
    for (int lane = 0; lane < kNumLanes; ++lane)
        p.patterns[60].lanes[lane].length = 64;
    forEachLayout([&](const GridLayout& l) {
        for (int lane = 0; lane < l.lanes; ++lane)
            for (int column = 0; column < l.columns; ++column) {
                // On page 3 column 4 is step 52. A page always starts at a multiple of 16, even
                // when only 5 columns are shown.
                const int step = 16 * l.page + column;
                const Rect r = l.cell(lane, step);
                ASSERT_TRUE(finite(r));
                int foundLane = -1;
                int foundStep = -1;
                // Cells aren't filtered by shown(): each one has to be found at its centre, in the
                // 1 by 1 window too.
                ASSERT_TRUE(l.hit(centreX(r), centreY(r), p, foundLane, foundStep))
                    << l.width << "x" << l.height << " lanes " << l.lanes << " columns " << l.columns << " lane "
                    << lane << " step " << step;
                EXPECT_EQ(foundLane, lane);
                EXPECT_EQ(foundStep, step);
                // laneAt and stepAt each work from a single coordinate and have to give the same
                // answer as hit.
                EXPECT_EQ(l.laneAt(centreY(r)), lane);
                EXPECT_EQ(l.stepAt(centreX(r), 64), step);
            }
    });
}

TEST(GeometryRoundTrip, BarKeysPagesAndPatternItemsAreFound)
{
    for (const WindowSize& size : kSizes)
        for (const int pages : {1, 2, 3, 4})
            for (const int firstKey : {0, 60, 61, 116}) {
                // The first keys cover both ends of the MIDI range, with 116 to 127 as the top
                // twelve, and a start on a black key, 61.
                const GridLayout l(size.width, size.height, 6, 16, GridMetrics{}, 0, 0, pages, firstKey);
                for (int n = firstKey; n < firstKey + 12; ++n) {
                    const Rect r = l.key(n);
                    if (!shown(r))
                        continue;
                    // White keys are found below the black ones.
                    const float y = r.y + r.height - 0.5f;
                    // Half a pixel above the key's bottom edge: a key at y 10 with height 40 is
                    // tried at 49.5.
                    EXPECT_EQ(l.hitKey(centreX(r), y), n) << size.width << " key " << n;
                }
                for (int i = 0; i < pages; ++i) {
                    const Rect r = l.pageButton(i);
                    if (shown(r)) {
                        EXPECT_EQ(l.hitPageButton(centreX(r), centreY(r)), i) << size.width << " page " << i;
                    }
                }
                for (const PatternItem item : kHitPatternItems) {
                    const Rect r = l.patternItem(item);
                    ASSERT_TRUE(finite(r));
                    if (!shown(r))
                        continue;
                    // Starts as KitName, which the target tests treat as no target, so a lookup
                    // that leaves it unset fails.
                    PatternItem found = PatternItem::KitName;
                    ASSERT_TRUE(l.hitPatternItem(centreX(r), centreY(r), found)) << size.width << " item " << int(item);
                    EXPECT_EQ(found, item);
                }
            }
}

TEST(GeometryRoundTrip, TinyWindowsStayFinite)
{
    for (const WindowSize& size : {WindowSize{1, 1}, WindowSize{0, 0}, WindowSize{300, 200}}) {
        const GridLayout l(size.width, size.height, 16, 16, GridMetrics{}, 15, 0, 1, 60);
        // Of the width, 295 goes to what surrounds the grid. 300 leaves 5, while 1 and 0 would go
        // negative and are held at 1. Sixteen lanes leave no spare height in any of the three
        // windows, so the height is held at 1 too.
        EXPECT_FLOAT_EQ(l.gridWidth, std::max(1.0f, size.width - 295.0f));
        EXPECT_FLOAT_EQ(l.gridHeight, 1.0f);
        std::vector<Rect> all = {l.previewArea(), l.footer(), l.optionsPanel(), l.keyboard(), l.logo()};
        for (int i = 0; i < 13; ++i)
            all.push_back(l.rowSlot(i));
        for (int r = 0; r < 4; ++r)
            all.push_back(l.sliderRow(r));
        for (int lane = 0; lane < 16; ++lane) {
            all.push_back(l.lane(lane));
            all.push_back(l.lengthHandle(lane, 16));
            all.push_back(l.lengthLabel(lane, 16));
            for (int i = 0; i < kLaneItemCount; ++i)
                all.push_back(l.laneItem(lane, LaneItem(i)));
        }
        // Empty rectangles pass here; only infinite or NaN values fail.
        for (const Rect& r : all)
            EXPECT_TRUE(finite(r));
    }
}

} // namespace
} // namespace cpn
