/*
 * Finds what to redraw when playheads move or lane marks switch between two frames. Each lane's
 * old and new values are compared, and every change widens a shared vertical span, while changed
 * steps also widen a horizontal one. The result is at most two rectangles, both as high as all the
 * changes together, so unchanged lanes in between may be covered too.
 */
#include "editor/logic/PlayheadRepaint.h"

#include "model/LaneTiming.h"

#include <algorithm>

namespace cpn {

namespace {

// A float interval that starts empty and grows to cover whatever is added.
struct Span {
    float from = 0.0f;
    float to = 0.0f;
    bool empty = true;

    void add(float a, float b)
    {
        // The first interval replaces the zeros instead of joining them; otherwise each span would
        // stretch back to 0.
        from = empty ? a : std::min(from, a);
        to = empty ? b : std::max(to, b);
        empty = false;
    }
};

// The cells of the hit that holds step s, clipped to the shown page.
void addHitCells(const GridLayout& layout, int row, const PatternLane& lane, int s, Span& across, Span& down)
{
    const int len = effectiveLength(lane);
    if (s < 0 || s >= len)
        return;
    const LaneWalk walk(lane);
    // A step inside a longer hit leads back to the step that owns it, so the whole hit is covered;
    // a step without an owner stands for itself.
    const int h = walk.owner[size_t(s)] >= 0 ? walk.owner[size_t(s)] : s;
    const int pageStart = layout.page * kStepsPerPage;
    const int first = std::max(h, pageStart);
    // With pages of 16 steps and a long enough lane, a hit at 14 spanning 4 covers 14 and 15 on
    // page 0, and 16 and 17 on page 1.
    const int end = std::min({h + lane.spanOf(h), pageStart + kStepsPerPage, len});
    if (first >= end)
        return;
    const Rect firstCell = layout.cell(row, first);
    const Rect lastCell = layout.cell(row, end - 1);
    across.add(firstCell.x, lastCell.x + lastCell.width);
    const float pad = layout.metrics.rowPad;
    down.add(layout.rowTop(row) + pad, layout.rowTop(row) + layout.rowHeight(row) - pad);
}

} // namespace

std::vector<Rect> playheadRepaint(const GridLayout& layout, const Pattern& pattern, const LaneSteps& oldSteps,
                                  const LaneSteps& newSteps, const LaneFlags& oldLit, const LaneFlags& newLit,
                                  float markWidth, float markGap)
{
    Span across;
    Span down;
    bool litChanged = false;
    float markX = 0.0f;
    const int rows = std::min(kNumLanes, layout.lanes);
    for (int row = 0; row < rows; ++row) {
        const size_t i = size_t(row);
        if (oldSteps[i] != newSteps[i]) {
            addHitCells(layout, row, pattern.lanes[i], oldSteps[i], across, down);
            addHitCells(layout, row, pattern.lanes[i], newSteps[i], across, down);
        }
        if (oldLit[i] != newLit[i]) {
            const Rect name = layout.laneItem(row, LaneItem::Name);
            const float middle = name.y + name.height / 2.0f;
            down.add(middle - markWidth / 2.0f, middle + markWidth / 2.0f);
            markX = name.x + name.width - markGap - markWidth;
            litChanged = true;
        }
    }
    std::vector<Rect> rects;
    if (litChanged)
        rects.push_back({markX, down.from, markWidth, down.to - down.from});
    // Steps can change with both hits on another page; nothing was added then, and no cell
    // rectangle is returned.
    if (!across.empty)
        rects.push_back({across.from, down.from, across.to - across.from, down.to - down.from});
    return rects;
}

} // namespace cpn
