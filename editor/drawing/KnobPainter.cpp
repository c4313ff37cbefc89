/*
 * Draws a rotary knob in layers: track, value arc, disc, number and pointer dot. drawKnob fits the
 * knob to a rectangle and calls drawKnobSized, which takes its colours from the emphasis and
 * derives its measures from the full size d.
 */
#include "editor/drawing/KnobPainter.h"

#include "editor/drawing/DrawText.h"
#include "editor/drawing/Theme.h"
#include "editor/logic/KnobGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using namespace iplug::igraphics;

namespace {

// Degrees clockwise from the top, so the track runs from lower left to lower right.
constexpr float kTrackStart = -135.0f;
constexpr float kTrackEnd = 135.0f;
constexpr float kNoArcBelow = 0.004f;

struct KnobColours {
    IColor track;
    IColor value;
    IColor disc;
    IColor outline;
    IColor number;
};

KnobColours coloursFor(float emphasis)
{
    using namespace cpn::theme;
    if (emphasis < 0.0f)
        return {toColour(kIdleKnobTrack), toColour(kIdleKnobValue), toColour(kPanel), toColour(kIdleKnobOutline),
                toColour(kWhite)};
    // An emphasis of 0.25 gives alpha 64. The number gets twice that, 128, so it is fully opaque
    // from about half emphasis on.
    const int a = int(std::min(emphasis, 1.0f) * 255.0f + 0.5f);
    auto faded = [](Rgb c, int alpha) { return toColour(Rgba{c, std::uint8_t(alpha)}); };
    return {faded(kKnobTrack, a), faded(kValue, a), faded(kPanel, a), faded(kKnobOutline, a),
            faded(kWhite, std::min(2 * a, 255))};
}

void strokeArc(IGraphics& g, float cx, float cy, float radius, float to, const IColor& colour, float width)
{
    IStrokeOptions options;
    options.mCapOption = ELineCap::Round;
    options.mJoinOption = ELineJoin::Miter;
    options.mMiterLimit = 10.0f;
    g.PathClear();
    g.PathArc(cx, cy, radius, kTrackStart, to, EWinding::CW);
    g.PathStroke(IPattern(colour), width, options);
}

} // namespace

void drawKnobSized(IGraphics& g, float cx, float cy, float size, float value, int number, float emphasis)
{
    const float d = size / 0.96f;
    // Written as a negation so that a NaN size is turned away too.
    if (!(d > 0.0f))
        return;
    const KnobColours colours = coloursFor(emphasis);
    // With d = 100 the stroke is 9 wide at radius 42.5, covering 38 to 47 and leaving a gap to the
    // disc at 33.
    const float stroke = 0.1f * d - 1.0f;
    const float radius = 0.43f * d - 0.5f;
    strokeArc(g, cx, cy, radius, kTrackEnd, colours.track, stroke);

    const float v = std::clamp(value, 0.0f, 1.0f);
    const float angle = v * 270.0f - 135.0f;
    // Below about one degree of arc, the round caps alone would show as a blob, so a value near 0
    // shows just the track.
    if (v > kNoArcBelow)
        strokeArc(g, cx, cy, radius, angle, colours.value, stroke);

    const float disc = 0.33f * d;
    g.FillCircle(colours.disc, cx, cy, disc);
    g.DrawCircle(colours.outline, cx, cy, disc, 1.25f);

    const IText style(0.27f * d, colours.number, "Arial", EAlign::Center, EVAlign::Middle);
    cpn::drawText(g, style, std::to_string(number).c_str(),
                  IRECT(cx - 0.5f * d, cy - 0.5f * d, cx + 0.5f * d, cy + 0.5f * d));

    const float t = angle * std::numbers::pi_v<float> / 180.0f;
    // Angle 0 is up, hence sine for x and minus cosine for y: a value of 0.5 puts the dot straight
    // above the centre. It is drawn over the number.
    g.FillCircle(colours.value, cx + std::sin(t) * 0.24f * d, cy - std::cos(t) * 0.24f * d, 0.05f * d);
}

void drawKnob(IGraphics& g, const IRECT& bounds, float value, bool active, int number)
{
    // The factor cancels the division by 0.96 in drawKnobSized, so d equals the fitted size.
    const float size = cpn::knob::fittedSize(bounds.W(), bounds.H()) * 0.96f;
    drawKnobSized(g, bounds.MW(), bounds.MH(), size, value, number, active ? 1.0f : -1.0f);
}
