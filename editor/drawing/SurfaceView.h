#pragma once

#include "model/Project.h"
#include "platform/igraphics/IBitmap.h"

#include <array>
#include <string_view>

namespace cpn {

// What the drawing reads from the surface control besides the editor and its layout: where the control
// lies, the playhead and lit lanes of its synchronisation, the pointer and the tooltip.
struct SurfaceView {
    float left = 0.0f; // the control's rectangle in window units
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    std::array<int, kNumLanes> playStep = filled(-1); // per lane row, the playing step or -1
    std::array<bool, kNumLanes> lit{};                // per lane, whether it just played a hit

    bool mouseOver = false;
    float mouseX = 0.0f; // relative to the control
    float mouseY = 0.0f;
    float mouseWindowX = 0.0f;
    float mouseWindowY = 0.0f;

    bool tipShown = false;
    std::string_view hint;

    int playingStep(int lane) const { return lane >= 0 && lane < kNumLanes ? playStep[size_t(lane)] : -1; }
    bool hitLit(int lane) const { return lane >= 0 && lane < kNumLanes && lit[size_t(lane)]; }

    static constexpr std::array<int, kNumLanes> filled(int v)
    {
        std::array<int, kNumLanes> a{};
        a.fill(v);
        return a;
    }
};

// The footer's two logos, loaded on the first draw that finds them empty and kept by the control.
struct FooterLogos {
    iplug::igraphics::IBitmap product;
    iplug::igraphics::IBitmap maker;
};

} // namespace cpn
