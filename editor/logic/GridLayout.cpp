/*
 * Derives the positions of lane rows, step cells and the slider panel from the window size, and
 * maps points back to lanes and steps. The constructor clamps its inputs and computes the shared
 * values that the methods build on. One lane is expanded and the slider panel opens right below
 * it, so rowTop shifts the later rows down and hit leaves the panel's band out. Horizontally only
 * one page of steps is laid out, and step numbers are converted with the page offset.
 */
#include "editor/logic/GridLayout.h"

#include "editor/logic/FloorIndex.h"
#include "model/LaneTiming.h"
#include "model/ShownPattern.h"

#include <algorithm>

namespace cpn {

// Members are initialised in the order the class declares them, so lanes must stay declared before
// expandedLane and pages before page, whose clamps read them. At least one lane, page and column
// also keeps the clamp ranges valid and the divisions below away from zero.
GridLayout::GridLayout(float width_, float height_, int lanes_, int columns_, const GridMetrics& metrics_,
                       int expandedLane_, int page_, int pages_, int firstKey_)
    : metrics(metrics_), width(width_), height(height_), lanes(std::max(lanes_, 1)), columns(std::max(columns_, 1)),
      expandedLane(std::clamp(expandedLane_, 0, lanes - 1)), pages(std::clamp(pages_, 1, kMaxPages)),
      page(std::clamp(page_, 0, pages - 1)), firstKey(firstKey_)
{
    const GridMetrics& m = metrics;
    gridX = m.margin + m.stripWidth;
    barTop = m.margin + m.keyboardHeight + m.gap + 2.0f;
    gridTop = barTop + m.barHeight + m.gap;
    gridWidth = std::max(1.0f, width - 2.0f * m.margin - m.stripWidth - m.handleWidth / 2.0f - m.lengthLabelWidth);
    // fixedHeight already includes the slider panel, so this is the room for lane rows alone. The
    // minimum of 1 keeps rowScale positive in a window that is too small.
    gridHeight = std::max(1.0f, height - fixedHeight(m));
    // Only lane rows stretch with the window. With default metrics, four lanes need 3 * 25 + 50 =
    // 125 units, so a gridHeight of 250 gives a scale of 2, while the panel keeps its size.
    rowScale = gridHeight / (float(lanes - 1) * m.rowHeight + m.expandedRowHeight);
    columnWidth = gridWidth / float(columns);
    panelHeight = m.velocityRowHeight + m.sliderRowGap + 3.0f * m.sliderRowHeight;
    panelSpan = m.panelGap + panelHeight;
    panelTop = gridTop + rowScale * (float(expandedLane) * m.rowHeight + m.expandedRowHeight) + m.panelGap;
    right = gridX + gridWidth + m.handleWidth / 2.0f + m.lengthLabelWidth;
}

float GridLayout::rowTop(int i) const
{
    const bool belowPanel = i > expandedLane;
    const float extra = belowPanel ? metrics.expandedRowHeight - metrics.rowHeight : 0.0f;
    // Rows after the expanded one move down by its extra height and by the panel. At scale 1 with
    // lane 1 expanded and default metrics, row 2 starts 50 + 25 + 180 = 255 below gridTop.
    return gridTop + rowScale * (metrics.rowHeight * float(i) + extra) + (belowPanel ? panelSpan : 0.0f);
}

float GridLayout::rowHeight(int i) const
{
    return rowScale * (i == expandedLane ? metrics.expandedRowHeight : metrics.rowHeight);
}

Rect GridLayout::lane(int i) const
{
    return {gridX, rowTop(i), gridWidth, rowHeight(i)};
}

Rect GridLayout::cell(int lane, int step) const
{
    // A step of another page gets a rectangle outside the grid, not an empty one; on page 1, step
    // 18 lies in column 2 and step 15 in column -1.
    return {gridX + float(step - kStepsPerPage * page) * columnWidth, rowTop(lane), columnWidth, rowHeight(lane)};
}

Rect GridLayout::capsuleBox(int lane, int step, int span) const
{
    const Rect c = cell(lane, step);
    return {c.x, c.y + metrics.rowPad, float(span) * columnWidth, c.height - 2.0f * metrics.rowPad};
}

Rect GridLayout::headTag(int lane) const
{
    return {metrics.margin, rowTop(lane) + metrics.rowPad, metrics.stripWidth - metrics.stripInset,
            rowHeight(lane) - 2.0f * metrics.rowPad};
}

float GridLayout::lastCapsuleRight() const
{
    return gridX + gridWidth - (1.0f - metrics.cellFill) * columnWidth / 2.0f;
}

Rect GridLayout::lengthHandle(int lane, int length) const
{
    const int last = std::clamp(length, 1, kMaxSteps);
    // Subtracting 1 keeps a full page on its own page: length 16 gives page 0 with the handle
    // after column 15, and length 17 gives page 1.
    const int lastPage = (last - 1) / kStepsPerPage;
    if (lastPage != page)
        return {};
    const float x = gridX + float(last - kStepsPerPage * lastPage) * columnWidth
        - (1.0f - metrics.cellFill) * columnWidth / 2.0f + 2.0f;
    return {x, rowTop(lane), metrics.handleWidth, rowHeight(lane)};
}

Rect GridLayout::lengthLabel(int lane, int length) const
{
    const Rect handle = lengthHandle(lane, length);
    // When the last step is on another page there is no handle to follow, so the label moves to
    // the right edge of the grid.
    const float x = handle == Rect{} ? gridX + gridWidth + metrics.handleWidth / 2.0f : handle.x + metrics.handleWidth;
    return {x, rowTop(lane), metrics.lengthLabelWidth, rowHeight(lane)};
}

int GridLayout::columnAt(float x) const
{
    // Rounds down, so a point just left of the grid gives -1 rather than 0. The result is not
    // limited to the visible columns.
    return floorIndex((double(x) - gridX) / columnWidth);
}

int GridLayout::stepAt(float x, int length) const
{
    // A point beyond the right edge can reach steps of later pages: on page 0 with length 32,
    // column 17 gives step 17. The clamp then holds the result within the lane.
    const long long step = (long long)columnAt(x) + kStepsPerPage * page;
    return int(std::clamp<long long>(step, 0, std::max(length, 1) - 1));
}

int GridLayout::laneAt(float y) const
{
    // Since rowTop includes the panel for later rows, a point in the panel counts as the expanded
    // lane. Points above the grid give lane 0.
    for (int i = 1; i < lanes; ++i)
        if (y < rowTop(i))
            return i - 1;
    return lanes - 1;
}

float GridLayout::sliderRowHeightOf(int r) const
{
    return r <= 0 ? metrics.velocityRowHeight : metrics.sliderRowHeight;
}

float GridLayout::rowOffset(int r) const
{
    if (r <= 0)
        return 0.0f;
    // With default metrics, rows 1, 2 and 3 start at 46, 88 and 130 below the panel's top.
    return metrics.sliderRowGap + metrics.velocityRowHeight + float(r - 1) * metrics.sliderRowHeight;
}

Rect GridLayout::sliderRow(int r) const
{
    return {gridX, panelTop + rowOffset(r), gridWidth, sliderRowHeightOf(r)};
}

Rect GridLayout::sliderCell(int r, int column) const
{
    const Rect row = sliderRow(r);
    return {gridX + float(column) * columnWidth, row.y, columnWidth, row.height};
}

Rect GridLayout::previewArea() const
{
    return {0.0f, panelTop, gridX, panelHeight};
}

bool GridLayout::hit(float x, float y, const Project& project, int& laneOut, int& stepOut) const
{
    const float expandedBottom = rowTop(expandedLane) + rowHeight(expandedLane);
    if (x < gridX || y < gridTop || x >= gridX + gridWidth || y >= gridTop + gridHeight + panelSpan)
        return false;
    // This must come before laneAt, which would report a point in the panel as the expanded lane.
    if (y >= expandedBottom && y < panelTop + panelHeight)
        return false;
    const int row = laneAt(y);
    // Float division just inside the right edge may round up to columns, hence the limit.
    const int column = std::min(int((x - gridX) / columnWidth), columns - 1);
    const int step = kStepsPerPage * page + column;
    const PatternLane* patternLane = shownLane(project, row);
    if (!patternLane || step >= effectiveLength(*patternLane))
        return false;
    // The outputs are written only on a hit, so callers keep their values after a miss.
    laneOut = row;
    stepOut = step;
    return true;
}

} // namespace cpn
