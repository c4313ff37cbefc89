#pragma once

namespace cpn {

// The window's width in units, whatever the lane count.
inline constexpr int kWindowWidth = 985;

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The size reported for a window still to be opened at this zoom, for a window `height` units
// high at zoom 1: the zoom taken as a whole per cent and held to 75..200.
WindowSize closedWindowSize(float zoom, int height);

} // namespace cpn
