/*
 * Checks which rectangles have to be redrawn when playheads move or lanes light up. Each case
 * lists only its changes; repaint() spreads them over full per-lane arrays for playheadRepaint(),
 * and cells() and mark() build the expected areas from the layout itself. The result holds at most
 * one rectangle for the marks and one for the cells, in that order in these cases.
 */
#include "LayoutFixtures.h"

#include "editor/logic/PlayheadRepaint.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace cpn {
namespace {

constexpr float kMarkWidth = 6.0f;
constexpr float kMarkGap = 4.0f;

// -1 stands for a lane without a playhead. Zero-filled arrays would not do, since 0 is a real
// step.
LaneSteps noSteps()
{
    LaneSteps s;
    s.fill(-1);
    return s;
}

struct Change {
    std::vector<std::pair<int, int>> oldSteps; // lane, step
    std::vector<std::pair<int, int>> newSteps;
    std::vector<int> oldLit;
    std::vector<int> newLit;
};

std::vector<Rect> repaint(const GridLayout& layout, const Pattern& pattern, const Change& c)
{
    LaneSteps oldSteps = noSteps();
    LaneSteps newSteps = noSteps();
    LaneFlags oldLit{};
    LaneFlags newLit{};
    for (const auto& [lane, step] : c.oldSteps)
        oldSteps[size_t(lane)] = step;
    for (const auto& [lane, step] : c.newSteps)
        newSteps[size_t(lane)] = step;
    for (const int lane : c.oldLit)
        oldLit[size_t(lane)] = true;
    for (const int lane : c.newLit)
        newLit[size_t(lane)] = true;
    return playheadRepaint(layout, pattern, oldSteps, newSteps, oldLit, newLit, kMarkWidth, kMarkGap);
}

// Steps first to last - 1 of a lane's row, less the row's padding.
Rect cells(const GridLayout& l, int lane, int first, int end)
{
    const Rect a = l.cell(lane, first);
    const Rect b = l.cell(lane, end - 1);
    const float pad = l.metrics.rowPad;
    return {a.x, a.y + pad, b.x + b.width - a.x, a.height - 2.0f * pad};
}

// The mark sits at the right end of the name, centred vertically: on lane 0 of the reference
// window x = 6 + 84 - 4 - 6 = 80 and y = 108 + 11 - 3 = 116.
Rect mark(const GridLayout& l, int lane)
{
    const Rect name = l.laneItem(lane, LaneItem::Name);
    return {name.x + name.width - kMarkGap - kMarkWidth, name.y + name.height / 2.0f - kMarkWidth / 2.0f, kMarkWidth,
            kMarkWidth};
}

Pattern testPattern()
{
    Pattern p;
    p.lanes[2].steps[4] = {1, 100, 100, 1, 128, 128, 3}; // a hit over steps 4 to 6
    p.lanes[3].length = 8;
    p.lanes[4].steps[14] = {1, 100, 100, 1, 128, 128, 4}; // over 14 to 17
    p.lanes[4].length = 32;
    return p;
}

TEST(PlayheadRepaint, CellsAndMarks)
{
    const GridLayout l = test::referenceLayout();
    const Pattern p = testPattern();
    // A lane's old and new places are joined into one rectangle, including what lies between:
    // steps 1 and 5 on lane 2 give 1 to 6, because step 5 belongs to the hit over 4 to 6. Step 9
    // lies past lane 3's length of 8 and adds nothing. Lane 7 has no row among the six, so neither
    // its step nor its light gives a rectangle.
    const struct {
        const char* what;
        Change change;
        std::vector<Rect> rects;
    } cases[] = {
        {"identical arrays", {{{0, 3}, {1, 5}}, {{0, 3}, {1, 5}}, {2}, {2}}, {}},
        {"a step moves on", {{{1, 2}}, {{1, 3}}, {}, {}}, {cells(l, 1, 2, 4)}},
        {"the expanded lane has the taller row", {{}, {{0, 5}}, {}, {}}, {cells(l, 0, 5, 6)}},
        {"a covered step stands for its whole hit", {{{2, 1}}, {{2, 5}}, {}, {}}, {cells(l, 2, 1, 7)}},
        {"a step beyond the lane's length covers nothing", {{}, {{3, 9}}, {}, {}}, {}},
        {"only the old step lies within the length", {{{3, 7}}, {{3, 9}}, {}, {}}, {cells(l, 3, 7, 8)}},
        {"a hit is cut at the page's end", {{}, {{4, 15}}, {}, {}}, {cells(l, 4, 14, 16)}},
        {"a lit lane", {{}, {}, {}, {2}}, {mark(l, 2)}},
        {"a lane going dark", {{}, {}, {2}, {}}, {mark(l, 2)}},
        {"a lane beyond the rows", {{}, {{7, 3}}, {}, {7}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repaint(l, p, c.change), c.rects) << c.what;
    EXPECT_GT(cells(l, 0, 5, 6).height, cells(l, 1, 5, 6).height);
}

TEST(PlayheadRepaint, BothRectanglesShareOneVerticalRange)
{
    const GridLayout l = test::referenceLayout();
    const Rect m = mark(l, 0);
    const Rect c = cells(l, 3, 2, 4);
    // The mark on lane 0 and the cells on lane 3 each keep their own x and width, but both reach
    // from the mark's top to the bottom of the cells.
    const float top = m.y;
    const float bottom = c.y + c.height;
    const std::vector<Rect> expected = {{m.x, top, kMarkWidth, bottom - top}, {c.x, top, c.width, bottom - top}};
    EXPECT_EQ(repaint(l, testPattern(), {{{3, 2}}, {{3, 3}}, {}, {0}}), expected);
}

TEST(PlayheadRepaint, StepsOnALaterPage)
{
    // Page 1 shows steps 16 to 31. Step 15 is not on it, yet its hit over 14 to 17 reaches in, so
    // cells 16 and 17 are redrawn; step 3 leaves nothing to draw.
    const GridLayout l(985.0f, 494.0f, 6, 16, GridMetrics{}, 0, 1, 2, 60);
    const Pattern p = testPattern();
    EXPECT_EQ(repaint(l, p, {{}, {{4, 15}}, {}, {}}), std::vector<Rect>{cells(l, 4, 16, 18)});
    EXPECT_EQ(repaint(l, p, {{}, {{4, 20}}, {}, {}}), std::vector<Rect>{cells(l, 4, 20, 21)});
    EXPECT_TRUE(repaint(l, p, {{}, {{4, 3}}, {}, {}}).empty());
}

} // namespace
} // namespace cpn
