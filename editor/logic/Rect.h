#pragma once

namespace cpn {

// A rectangle in unscaled window units; all four 0 means "not shown".
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Half-open on both axes, so neighbouring rectangles never both claim a point.
    bool contains(float px, float py) const
    {
        return x <= px && px < x + width && y <= py && py < y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace cpn
