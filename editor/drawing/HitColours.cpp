/*
 * Works out a hit's two colours in float channels: fade towards the empty cell, lighten if
 * playing, then saturate, dim and convert to bytes.
 */
#include "editor/drawing/HitColours.h"

#include <algorithm>

namespace cpn {

namespace {

struct Channels {
    float r, g, b;
};

float truncated(float v)
{
    return float(int(v));
}

float clampTruncated(float v)
{
    return truncated(std::clamp(v, 0.0f, 255.0f));
}

Channels of(theme::Rgb c)
{
    return {float(c.r), float(c.g), float(c.b)};
}

Channels mix(Channels c, Channels base, float f)
{
    // At f = 1 the result is c, at 0 it is base. With v = 200, b = 100 and f = 0.3, 130.5 is cut
    // to 130.
    auto one = [f](float v, float b) { return truncated(b + (v - b) * f + 0.5f); };
    return {one(c.r, base.r), one(c.g, base.g), one(c.b, base.b)};
}

Channels saturated(Channels c, float t)
{
    // A weighted grey; t above 1 pushes channels away from it, possibly outside 0 to 255, so
    // callers clamp.
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y + (c.r - y) * t, y + (c.g - y) * t, y + (c.b - y) * t};
}

Channels clamped(Channels c)
{
    return {clampTruncated(c.r), clampTruncated(c.g), clampTruncated(c.b)};
}

Channels brightened(Channels c, float f)
{
    auto one = [f](float v) { return truncated(v + (255.0f - v) * f + 0.5f); };
    return {one(c.r), one(c.g), one(c.b)};
}

theme::Rgb finished(Channels m, bool playing, float lighten)
{
    float t = 1.2f;
    if (playing) {
        m = clamped(saturated(brightened(m, lighten), 2.2f));
        t = 1.38f;
    }
    const Channels s = saturated(m, t);
    // The clamp must precede the byte casts, which are undefined for floats out of range.
    const Channels f = clamped({s.r * 0.9f, s.g * 0.9f, s.b * 0.9f});
    return {std::uint8_t(f.r), std::uint8_t(f.g), std::uint8_t(f.b)};
}

} // namespace

HitColours hitColours(theme::Rgb lane, float opacity, bool playing)
{
    const Channels lc = of(lane);
    const Channels empty = of(theme::kEmptyCell);
    // The body is first pulled 70 per cent towards the panel colour, so it stays distinct from the
    // bar.
    const Channels body = mix(clamped(mix(lc, of(theme::kPanel), 0.3f)), empty, opacity);
    const Channels bar = mix(lc, empty, opacity);
    return {finished(body, playing, 0.3f), finished(bar, playing, 0.55f)};
}

} // namespace cpn
