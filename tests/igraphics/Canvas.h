#pragma once

#include "platform/igraphics/cairo/IGraphicsCairo.h"
#include "tests/igraphics/KitPrinters.h"

#include <algorithm>
#include <cstdlib>

namespace cpn::test {

// A Cairo context on a transparent frame, with the two fonts the editor loads.
struct Canvas {
    iplug::igraphics::IGEditorDelegate delegate;
    iplug::igraphics::IGraphicsCairo g;

    explicit Canvas(int width = 200, int height = 100, float drawScale = 1.0f, float screenScale = 1.0f)
        : g(delegate, width, height, 30, drawScale)
    {
        g.SetScreenScale(screenScale);
        g.LoadFont("Arial", "Arial", iplug::igraphics::ETextStyle::Normal);
        g.LoadFont("Arial Bold", "Arial", iplug::igraphics::ETextStyle::Bold);
    }

    float scale() const { return g.GetDrawScale() * g.GetScreenScale(); }

    // The pixel under a point given in units.
    iplug::igraphics::IColor at(float x, float y) const { return g.PixelAt(int(x * scale()), int(y * scale())); }

    // The box, in units, of every pixel with any alpha; all zero when nothing is drawn.
    iplug::igraphics::IRECT ink() const
    {
        int left = g.PixelWidth(), top = g.PixelHeight(), right = -1, bottom = -1;
        for (int py = 0; py < g.PixelHeight(); ++py)
            for (int px = 0; px < g.PixelWidth(); ++px)
                if (g.PixelAt(px, py).A > 0) {
                    left = std::min(left, px);
                    right = std::max(right, px);
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                }
        if (right < 0)
            return {};
        const float s = scale();
        return {left / s, top / s, (right + 1) / s, (bottom + 1) / s};
    }

    int inkedPixels() const
    {
        int count = 0;
        for (int py = 0; py < g.PixelHeight(); ++py)
            for (int px = 0; px < g.PixelWidth(); ++px)
                count += g.PixelAt(px, py).A > 0 ? 1 : 0;
        return count;
    }
};

inline bool near(const iplug::igraphics::IColor& a, const iplug::igraphics::IColor& b, int tolerance = 1)
{
    return std::abs(a.A - b.A) <= tolerance && std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance
        && std::abs(a.B - b.B) <= tolerance;
}

} // namespace cpn::test
