/*
 * Places the controls of a lane, most of them in the strip left of the grid, and finds the one
 * under a point. The expanded row has two lines of controls and a shift control beside the slider
 * panel, while other rows have one line. hitLaneItem asks laneItem for each rectangle in turn, so
 * a moved control is hit at its new place.
 */
#include "editor/logic/GridLayout.h"

#include <algorithm>

namespace cpn {

Rect GridLayout::laneItem(int laneIndex, LaneItem item) const
{
    if (laneIndex < 0 || laneIndex >= lanes)
        return {};
    const GridMetrics& m = metrics;
    const bool expanded = laneIndex == expandedLane;
    const float t = rowTop(laneIndex) + m.rowPad;
    const float h = rowHeight(laneIndex) - 2.0f * m.rowPad;
    const float half = h / 2.0f;
    // Buttons keep the expanded row's size on every lane.
    const float b = (rowScale * m.expandedRowHeight - 2.0f * m.rowPad) / 2.0f;
    const float r = m.margin + m.stripWidth - m.stripInset;
    // In a collapsed row, the single line takes the full padded height.
    const float firstLine = expanded ? half : h;
    const float secondLine = t + half;
    // The limit on width keeps four icons clear of the note field in a tall row: with default
    // metrics they end by 10 + 4 * 24.2 = 106.8, and the field starts at 122.
    const float icon = std::min(0.1f * (m.stripWidth - m.stripInset), half);
    const auto iconAt = [&](int k) { return Rect{m.margin + m.iconInset + float(k) * icon, secondLine, icon, icon}; };

    switch (item) {
    case LaneItem::Solo:
        // Controls are placed leftwards from r. With default metrics at scale 1, r is 248 and b is
        // 22, so Solo starts at 226, Mute at 204, Direction at 176 and Speed at 140.
        return {r - b, t, b, firstLine};
    case LaneItem::Mute:
        return {r - 2.0f * b, t, b, firstLine};
    case LaneItem::Direction:
        return {r - 2.0f * b - 28.0f, t, 28.0f, firstLine};
    case LaneItem::Speed:
        return {r - 2.0f * b - 64.0f, t, 36.0f, firstLine};
    case LaneItem::Name:
        // Ends where Length begins in the expanded row, so the name keeps its width whether or not
        // the lane is expanded.
        return {m.margin, t, r - 2.0f * b - 114.0f - m.margin, firstLine};
    default:
        break;
    }
    if (!expanded)
        return {};
    switch (item) {
    case LaneItem::Length:
        return {r - 2.0f * b - 114.0f, t, 50.0f, half};
    case LaneItem::Note:
        return {r - 126.0f, secondLine, 62.0f, half};
    case LaneItem::Learn:
        return {r - 64.0f, secondLine, 64.0f, half};
    case LaneItem::Random:
        return iconAt(0);
    case LaneItem::Copy:
        return iconAt(1);
    case LaneItem::Paste:
        return iconAt(2);
    case LaneItem::Clear:
        return iconAt(3);
    case LaneItem::Shift: {
        // Reaches down to the lowest point of a knob in the last slider row.
        const float bottom = m.knobBottom
            ? panelTop + m.velocityRowHeight + m.sliderRowGap + 2.0f * m.sliderRowHeight + m.sliderRowHeight / 2.0f
                + m.knobBottom(columnWidth, m.sliderRowHeight)
            : panelTop + panelHeight;
        // Centres the control between the grid's right edge and the end of the length labels.
        const float x = gridX + gridWidth + (m.handleWidth / 2.0f + m.lengthLabelWidth - m.shiftWidth) / 2.0f;
        return {x, panelTop, m.shiftWidth, std::max(1.0f, bottom - panelTop)};
    }
    default:
        return {};
    }
}

bool GridLayout::hitLaneItem(float x, float y, int& laneOut, LaneItem& itemOut) const
{
    // The first match wins in lane and then enum order; on a miss the outputs stay untouched.
    for (int l = 0; l < lanes; ++l)
        for (int i = 0; i < kLaneItemCount; ++i) {
            const auto item = LaneItem(i);
            if (laneItem(l, item).contains(x, y)) {
                laneOut = l;
                itemOut = item;
                return true;
            }
        }
    return false;
}

} // namespace cpn
