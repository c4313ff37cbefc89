/*
 * Checks the knob's drawing through recorded calls and, at the end, through real pixels. Measures
 * derive from a full size d, which is the size given to drawKnobSized divided by 0.96; drawKnob
 * instead fits the knob into a rectangle. The angles count clockwise from straight up, with the
 * track running from -135 to 135 degrees and the value filling it from the left. The last test
 * repeats this on a canvas, where the order of the calls decides what lies on top.
 */
#include "editor/drawing/KnobPainter.h"
#include "editor/logic/KnobGeometry.h"
#include "tests/igraphics/Canvas.h"
#include "tests/igraphics/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace iplug::igraphics;
using cpn::test::DrawCall;
using cpn::test::RecordingGraphics;

namespace {

// One recorder for one drawing. The delegate must stay declared before g, which is constructed
// from it.
struct Knob {
    IGEditorDelegate delegate;
    RecordingGraphics g{delegate};

    std::vector<const DrawCall*> strokes() const { return g.callsOf("PathStroke"); }
    // The knob fills two circles, first the disc and then the dot, so the last one is the dot.
    // Call this only after something was drawn: back() on an empty list is undefined.
    const DrawCall& dot() const { return *g.callsOf("FillCircle").back(); }
};

// An arc command holds centre x, centre y, radius, start angle and end angle, so v[4] is where it
// ends. at(0) throws if the path is empty.
float arcEnd(const DrawCall& stroke)
{
    return stroke.path.at(0).v[4];
}

TEST(KnobPainter, ASizeOfZeroOrBelowDrawsNothing)
{
    // Zero and negative sizes must return before the first call, not merely draw shapes of no
    // size.
    for (const float size : {0.0f, -4.0f}) {
        Knob k;
        drawKnobSized(k.g, 50, 50, size, 0.5f, 3, 1.0f);
        EXPECT_TRUE(k.g.calls.empty()) << size;
    }
}

TEST(KnobPainter, GeometryFollowsTheFullSize)
{
    Knob k;
    drawKnobSized(k.g, 50, 40, 38.4f, 0.5f, 7, 1.0f); // d = 40
    const auto strokes = k.strokes();
    ASSERT_EQ(strokes.size(), 2u);
    for (const DrawCall* s : strokes) {
        ASSERT_EQ(s->path.size(), 1u);
        EXPECT_EQ(s->path[0].kind, PathCommand::Kind::Arc);
        EXPECT_FLOAT_EQ(s->path[0].v[0], 50.0f);
        EXPECT_FLOAT_EQ(s->path[0].v[1], 40.0f);
        EXPECT_NEAR(s->path[0].v[2], 16.7f, 1e-4f); // 0.43 d - 0.5
        EXPECT_FLOAT_EQ(s->path[0].v[3], -135.0f);
        EXPECT_EQ(s->path[0].winding, EWinding::CW);
        EXPECT_NEAR(s->thickness, 3.0f, 1e-4f); // 0.1 d - 1
        EXPECT_EQ(s->options.mCapOption, ELineCap::Round);
        EXPECT_EQ(s->options.mJoinOption, ELineJoin::Miter);
        EXPECT_EQ(s->options.mMiterLimit, 10.0f);
    }
    // The first stroke is the whole track, the second the value: -135 + 0.5 * 270 = 0, straight
    // up.
    EXPECT_FLOAT_EQ(arcEnd(*strokes[0]), 135.0f);
    EXPECT_FLOAT_EQ(arcEnd(*strokes[1]), 0.0f);

    const auto discs = k.g.callsOf("FillCircle");
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_NEAR(discs[0]->values[2], 13.2f, 1e-4f); // 0.33 d
    const auto outline = k.g.callsOf("DrawCircle");
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_NEAR(outline[0]->values[2], 13.2f, 1e-4f);
    EXPECT_EQ(outline[0]->thickness, 1.25f);

    const auto text = k.g.callsOf("DoDrawText");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->text, "7");
    EXPECT_NEAR(text[0]->style.mSize, 10.8f, 1e-4f); // 0.27 d
    EXPECT_EQ(text[0]->style.mFont, "Arial");
    EXPECT_EQ(text[0]->style.mAlign, EAlign::Center);
    EXPECT_EQ(text[0]->style.mVAlign, EVAlign::Middle);
    // Left, top, right and bottom of a square with side d = 40 around the centre (50, 40), in
    // which the number is centred.
    const float square[] = {30, 20, 70, 60};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(text[0]->values[std::size_t(i)], square[i], 1e-4f) << i;

    EXPECT_NEAR(k.dot().values[0], 50.0f, 1e-4f); // straight up at value 0.5
    EXPECT_NEAR(k.dot().values[1], 40.0f - 9.6f, 1e-4f); // 0.24 d
    EXPECT_NEAR(k.dot().values[2], 2.0f, 1e-4f); // 0.05 d

    std::vector<std::string> order;
    for (const DrawCall& c : k.g.calls)
        order.push_back(c.op);
    // The order is part of the look: the value arc must cover the track, and the number and the
    // dot must come after the disc or it would hide them.
    EXPECT_EQ(order, (std::vector<std::string>{"PathStroke", "PathStroke", "FillCircle", "DrawCircle", "DoDrawText",
                                                "FillCircle"}));
}

TEST(KnobPainter, ValueArcThresholdsAndDotAngles)
{
    struct Case {
        float value;
        bool arc;
        float angle; // of the arc's end and the dot
    };
    // Values are clamped to 0..1, then mapped to -135 + 270 * value. 0.004 gives -133.92 and 0.005
    // gives -133.65; only from 0.005 on is the arc drawn, while the dot moves at once.
    const Case cases[] = {
        {-1.0f, false, -135.0f}, {0.0f, false, -135.0f}, {0.004f, false, -133.92f},
        {0.005f, true, -133.65f}, {1.0f, true, 135.0f},  {2.5f, true, 135.0f},
    };
    for (const Case& c : cases) {
        Knob k;
        drawKnobSized(k.g, 0, 0, 96.0f, c.value, 1, 1.0f); // d = 100: the dot 24 from the centre
        const auto strokes = k.strokes();
        ASSERT_EQ(strokes.size(), c.arc ? 2u : 1u) << c.value;
        if (c.arc) {
            EXPECT_NEAR(arcEnd(*strokes[1]), c.angle, 1e-3f) << c.value;
        }
        // With 0 degrees straight up and y growing downwards, a point on the circle is (sin t,
        // -cos t) from the centre.
        const float t = c.angle * 3.14159265f / 180.0f;
        EXPECT_NEAR(k.dot().values[0], 24.0f * std::sin(t), 1e-3f) << c.value;
        EXPECT_NEAR(k.dot().values[1], -24.0f * std::cos(t), 1e-3f) << c.value;
    }
}

TEST(KnobPainter, EmphasisSetsTheColours)
{
    struct Case {
        float emphasis;
        IColor track, value, disc, outline, number;
    };
    // From 0 up, emphasis is the opacity, clamped to 1, and the number gets twice as much: 0.25
    // gives alpha 64 for the shapes and 128 for the number. At 0 the calls are still made, fully
    // transparent. The value -1 selects opaque, dimmer colours instead and leaves the number
    // white.
    const Case cases[] = {
        {0.5f, {128, 58, 64, 76}, {128, 57, 131, 199}, {128, 21, 23, 28}, {128, 106, 112, 128}, {255, 255, 255, 255}},
        {0.25f, {64, 58, 64, 76}, {64, 57, 131, 199}, {64, 21, 23, 28}, {64, 106, 112, 128}, {128, 255, 255, 255}},
        {3.0f, {255, 58, 64, 76}, {255, 57, 131, 199}, {255, 21, 23, 28}, {255, 106, 112, 128}, {255, 255, 255, 255}},
        {0.0f, {0, 58, 64, 76}, {0, 57, 131, 199}, {0, 21, 23, 28}, {0, 106, 112, 128}, {0, 255, 255, 255}},
        {-1.0f, {255, 32, 35, 42}, {255, 32, 55, 79}, {255, 21, 23, 28}, {255, 47, 50, 58}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        Knob k;
        drawKnobSized(k.g, 20, 20, 30, 0.5f, 2, c.emphasis);
        const auto strokes = k.strokes();
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(strokes[0]->colour, c.track) << c.emphasis;
        EXPECT_EQ(strokes[1]->colour, c.value) << c.emphasis;
        EXPECT_EQ(k.g.callsOf("FillCircle")[0]->colour, c.disc) << c.emphasis;
        EXPECT_EQ(k.g.callsOf("DrawCircle")[0]->colour, c.outline) << c.emphasis;
        EXPECT_EQ(k.g.callsOf("DoDrawText")[0]->colour, c.number) << c.emphasis;
        EXPECT_EQ(k.dot().colour, c.value) << c.emphasis;
    }
}

TEST(KnobPainter, FittedKnobReachesExactlyAsLowAsTheLayoutExpects)
{
    struct Case {
        float width;
        float height;
    };
    // The rectangles start at 10, not 0, so a bottom measured from the window instead of from the
    // knob's centre would fail.
    for (const Case c : {Case{40, 40}, Case{40, 100}, Case{100, 40}, Case{12, 30}}) {
        Knob k;
        drawKnob(k.g, IRECT(10, 10, 10 + c.width, 10 + c.height), 0.3f, true, 5);
        const auto strokes = k.strokes();
        ASSERT_FALSE(strokes.empty());
        const float d = cpn::knob::fittedSize(c.width, c.height);
        EXPECT_NEAR(strokes[0]->path[0].v[2], 0.43f * d - 0.5f, 1e-3f);
        EXPECT_FLOAT_EQ(strokes[0]->path[0].v[1], 10 + c.height / 2);
        // The track ends 45 degrees away from straight down, so its end lies radius * sqrt(0.5)
        // below the centre, and the round cap adds half the thickness.
        const float trackEnd = strokes[0]->path[0].v[2] * std::sqrt(0.5f) + strokes[0]->thickness / 2;
        const auto outline = k.g.callsOf("DrawCircle");
        const float disc = outline[0]->values[2] + outline[0]->thickness / 2;
        // Which part reaches lower depends on the size. At d = 40 the disc wins with 13.83 against
        // 13.31; at d = 100 the track wins with 34.55 against 33.63.
        EXPECT_NEAR(std::max(trackEnd, disc), cpn::knob::bottom(c.width, c.height), 1e-3f) << c.width << "x" << c.height;
    }

    Knob inactive;
    drawKnob(inactive.g, IRECT(0, 0, 40, 40), 0.3f, false, 5);
    // The same track colour as for an emphasis of -1 above.
    EXPECT_EQ(inactive.strokes()[0]->colour, IColor(255, 32, 35, 42));
    // The width is ample here; the small height alone must be enough to suppress the drawing.
    for (const float h : {2.0f, 1.0f}) {
        Knob flat;
        drawKnob(flat.g, IRECT(0, 0, 40, h), 0.3f, true, 5);
        EXPECT_TRUE(flat.g.calls.empty()) << h;
    }
}

TEST(KnobPainter, PixelsShowTheTrackOpenAtTheBottomAndTheValueFromLowerLeft)
{
    cpn::test::Canvas canvas(100, 100);
    drawKnobSized(canvas.g, 50, 50, 96.0f, 0.25f, 0, 1.0f); // d = 100: track radius 42.5, width 9
    const IColor valueColour(255, 57, 131, 199);
    const IColor trackColour(255, 58, 64, 76);
    // Samples the middle of the 9-unit stroke, far from its smoothed edges, so the colours can be
    // compared exactly.
    auto onTrack = [&](float degrees) {
        const float t = degrees * 3.14159265f / 180.0f;
        return canvas.at(50 + 42.5f * std::sin(t), 50 - 42.5f * std::cos(t));
    };
    EXPECT_EQ(onTrack(-100), valueColour); // the value's arc: -135 to -67.5
    EXPECT_EQ(onTrack(0), trackColour);
    EXPECT_EQ(onTrack(120), trackColour);
    // The gap lies between 135 and 225 degrees. Alpha 0 shows that nothing at all was painted
    // there, not even a background.
    EXPECT_EQ(onTrack(180).A, 0); // the open bottom
    // 0.924 and 0.383 are the sine and cosine of 67.5 degrees, and 24 is 0.24 d.
    EXPECT_EQ(canvas.at(50 - 24 * 0.924f, 50 - 24 * 0.383f), valueColour); // the dot at -67.5 degrees
}

} // namespace
