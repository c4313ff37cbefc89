#pragma once

#include "editor/drawing/Icons.h"
#include "editor/drawing/SurfaceView.h"
#include "editor/drawing/Theme.h"
#include "editor/logic/Rect.h"
#include "platform/igraphics/IGraphicsTypes.h"

namespace cpn::draw {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

inline IColor colour(theme::Rgb c)
{
    return theme::toColour(c);
}

inline IColor colour(theme::Rgba c)
{
    return theme::toColour(c);
}

// The pressed look's fill: each channel at 60 per cent, rounded.
inline theme::Rgb darkened(theme::Rgb c)
{
    auto d = [](int v) { return std::uint8_t(int(float(v) - 0.4f * float(v) + 0.5f)); };
    return {d(c.r), d(c.g), d(c.b)};
}

inline theme::Rgb pressedOr(theme::Rgb c, bool pressed)
{
    return pressed ? darkened(c) : c;
}

inline IText style(float size, theme::Rgb c, EAlign align = EAlign::Center, const char* font = "Arial",
                   EVAlign valign = EVAlign::Middle, float angle = 0.0f)
{
    return IText(size, colour(c), font, align, valign, angle);
}

inline IText label() { return style(17.0f, theme::kText); }
inline IText dimLabel() { return style(17.0f, theme::kDim); }
inline IText boldLabel() { return style(17.0f, theme::kText, EAlign::Center, "Arial Bold"); }
inline IText nameStyle() { return style(17.0f, theme::kText, EAlign::Near); }

// A layout rectangle in window coordinates.
inline IRECT placed(const Rect& r, const SurfaceView& v)
{
    return {r.x + v.left, r.y + v.top, r.x + v.left + r.width, r.y + v.top + r.height};
}

inline IRECT inset2(const IRECT& r)
{
    return {r.L + 2.0f, r.T + 2.0f, r.R - 2.0f, r.B - 2.0f};
}

// Text and icons of a pressed button sit one unit lower.
inline IRECT pressedShift(const IRECT& r, bool pressed)
{
    return pressed ? r.GetVShifted(1.0f) : r;
}

// A button filled on r, darkened while pressed, with its icon on that fill.
inline void iconButton(iplug::igraphics::IGraphics& g, const IRECT& r, icons::Icon icon, bool pressed,
                       theme::Rgb fill = theme::kButton, theme::Rgb ink = theme::kText)
{
    const IColor f = colour(pressedOr(fill, pressed));
    g.FillRect(f, r);
    icons::draw(g, icon, pressedShift(r, pressed), colour(ink), f);
}

} // namespace cpn::draw
