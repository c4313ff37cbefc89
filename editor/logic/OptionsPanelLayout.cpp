/*
 * Places the options panel, its close button, its fields and their labels, computed on each call
 * from the window size, the bar height and one table of places. The panel is centred in the window
 * and the rest is measured from its corner, so it all moves together. Fields and labels whose row
 * is not shown come back as the empty rectangle.
 */
#include "editor/logic/GridLayout.h"

#include <algorithm>

namespace cpn {

namespace {

struct FieldPlace {
    bool rightColumn;
    int row;
    float width;
};

constexpr int kOptionFields = 11;
constexpr int kRangeHighField = 2;

// By option id: trigger mode, pattern start and note length lead the left column.
constexpr FieldPlace kFieldPlaces[kOptionFields] = {
    {false, 3, 64.0f},  {false, 4, 64.0f},  {false, 4, 64.0f},  {false, 5, 64.0f},
    {false, 0, 154.0f}, {false, 1, 154.0f}, {false, 2, 154.0f}, {false, 6, 64.0f},
    {true, 0, 72.0f},   {true, 1, 72.0f},   {true, 2, 72.0f},
};

float columnLeft(const FieldPlace& place)
{
    return place.rightColumn ? 310.0f : 0.0f;
}

float labelRoom(const FieldPlace& place)
{
    return place.rightColumn ? 118.0f : 140.0f;
}

// The id is tested before the table is read. Id 7 lies in row 6, so it is hidden with 6 rows and
// shown with 7.
bool fieldShown(int id, int rows)
{
    return id >= 0 && id < kOptionFields && kFieldPlaces[id].row < rows;
}

} // namespace

int GridLayout::optionsRows() const
{
    return reaperAttached ? 7 : 6;
}

Rect GridLayout::optionsPanel() const
{
    const float pw = std::min(width, 516.0f);
    const float ph = std::min(height, float(optionsRows()) * (metrics.barHeight + 12.0f) + 60.0f);
    return {(width - pw) / 2.0f, (height - ph) / 2.0f, pw, ph};
}

Rect GridLayout::optionsClose() const
{
    const Rect panel = optionsPanel();
    return {panel.x + panel.width - 30.0f, panel.y + 6.0f, 24.0f, 24.0f};
}

Rect GridLayout::optionsField(int id) const
{
    if (!fieldShown(id, optionsRows()))
        return {};
    const Rect panel = optionsPanel();
    const FieldPlace& place = kFieldPlaces[id];
    // Id 2 shares row 4 with id 1 and starts 84 further right, which leaves 20 between the two
    // fields of width 64.
    const float x = panel.x + columnLeft(place) + labelRoom(place) + (id == kRangeHighField ? 84.0f : 0.0f);
    const float y = panel.y + 56.0f + float(place.row) * (metrics.barHeight + 12.0f);
    return {x, y, place.width, metrics.barHeight};
}

Rect GridLayout::optionsLabel(int id) const
{
    if (!fieldShown(id, optionsRows()))
        return {};
    const Rect panel = optionsPanel();
    const FieldPlace& place = kFieldPlaces[id];
    return {panel.x + columnLeft(place) + 16.0f, optionsField(id).y, labelRoom(place) - 24.0f, metrics.barHeight};
}

} // namespace cpn
