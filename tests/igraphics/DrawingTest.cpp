/*
 * Draws with the kit and reads the pixels back. The simpler tests call the drawing methods
 * directly and probe points whose colour follows from the geometry. The others attach a
 * SceneControl and run whole frames, because what they check depends on how a frame starts and on
 * what is kept from one frame to the next. Their expected pixels come from a second canvas that
 * draws a single frame, or from Cairo filling the same rectangles in a buffer of its own.
 */
#include "tests/igraphics/Canvas.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using namespace iplug::igraphics;
using cpn::test::Canvas;
using cpn::test::near;

namespace {

// IColor takes alpha first, then red, green and blue, and the channels are straight, not
// premultiplied.
const IColor kTransparent(0, 0, 0, 0);
const IColor kRed(255, 200, 10, 20);
const IColor kBackground(255, 21, 23, 28);

TEST(KitDrawing, FillHitsExactPixelsAtEveryScale)
{
    struct Case {
        float drawScale;
        float screenScale;
    };
    // The two scales multiply, so the last case draws at 1.5 * 2 = 3 pixels per unit.
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{1.0f, 2.0f}, Case{1.5f, 2.0f}}) {
        Canvas canvas(100, 50, c.drawScale, c.screenScale);
        EXPECT_EQ(canvas.g.PixelWidth(), int(100 * c.drawScale * c.screenScale + 0.5f));
        canvas.g.FillRect(kRed, IRECT(10, 10, 30, 20));
        const float s = canvas.scale();
        // Right and bottom edges are exclusive. At scale 3 the rectangle covers columns 30 to 89
        // and rows 30 to 59, so (89, 59) is red while (90, 45) and (60, 29) stay clear.
        EXPECT_EQ(canvas.g.PixelAt(int(10 * s), int(10 * s)), kRed) << s;
        EXPECT_EQ(canvas.g.PixelAt(int(30 * s) - 1, int(20 * s) - 1), kRed) << s;
        EXPECT_EQ(canvas.g.PixelAt(int(30 * s), int(15 * s)), kTransparent) << s;
        EXPECT_EQ(canvas.g.PixelAt(int(20 * s), int(10 * s) - 1), kTransparent) << s;
    }
}

TEST(KitDrawing, StraightAlphaIsCompositedOverWhatIsThere)
{
    Canvas canvas(40, 20);
    canvas.g.FillRect(kBackground, IRECT(0, 0, 40, 20));
    canvas.g.FillRect(IColor(128, 255, 255, 255), IRECT(0, 0, 20, 20));
    canvas.g.FillRect(IColor(240, 21, 23, 28), IRECT(20, 0, 40, 20));
    // Source-over onto an opaque pixel, rounded to nearest: 255 over 21 at alpha 128 is 128 +
    // 10.46 + 0.5, cut to 138.
    auto over = [](int src, int dst, int a) { return int(src * a / 255.0 + dst * (1.0 - a / 255.0) + 0.5); };
    EXPECT_TRUE(near(canvas.at(5, 5), IColor(255, over(255, 21, 128), over(255, 23, 128), over(255, 28, 128))))
        << canvas.at(5, 5);
    // A colour laid over itself changes nothing, whatever its alpha.
    EXPECT_TRUE(near(canvas.at(30, 5), kBackground)) << canvas.at(30, 5);

    // On a clear frame the colour must come back out of premultiplied storage. At alpha 69 one
    // stored step is worth 255 / 69 = 3.7 straight steps, so rounding can shift a channel by
    // nearly 2.
    Canvas empty(10, 10);
    empty.g.FillRect(IColor(69, 57, 131, 199), IRECT(0, 0, 10, 10));
    EXPECT_TRUE(near(empty.at(5, 5), IColor(69, 57, 131, 199), 2)) << empty.at(5, 5);
}

TEST(KitDrawing, ClipIsReplacedNotNarrowedAndResetByTheEmptyRectangle)
{
    Canvas canvas(100, 20);
    const IRECT all(0, 0, 100, 20);
    canvas.g.PathClipRegion(IRECT(0, 0, 20, 20));
    // The two clips do not overlap. If the second narrowed the first, nothing would be painted at
    // x = 50.
    canvas.g.PathClipRegion(IRECT(40, 0, 60, 20));
    canvas.g.FillRect(kRed, all);
    EXPECT_EQ(canvas.at(10, 10), kTransparent);
    EXPECT_EQ(canvas.at(50, 10), kRed);
    EXPECT_EQ(canvas.at(80, 10), kTransparent);

    // With no argument the clip is lifted, so the next fill reaches both sides again.
    canvas.g.PathClipRegion();
    canvas.g.FillRect(kBackground, all);
    EXPECT_EQ(canvas.at(10, 10), kBackground);
    EXPECT_EQ(canvas.at(80, 10), kBackground);
}

TEST(KitDrawing, FourCornerRadiiGoClockwiseFromTopLeft)
{
    // Radii top left 0, top right 12, bottom right 4, bottom left 20 (over half the height: limited to 15).
    Canvas canvas(100, 50);
    // The box is 80 by 30. With its radius limited to 15, the bottom left arc is centred on (25,
    // 25): (12, 38) lies 18.4 away and is outside, (16, 32) lies 11.4 away and is inside.
    const IRECT r(10, 10, 90, 40);
    canvas.g.FillRoundRect(kRed, r, 0.0f, 12.0f, 4.0f, 20.0f);
    struct Probe {
        float x;
        float y;
        bool painted;
    };
    const Probe probes[] = {
        {10.5f, 10.5f, true},   // square top left
        {89.5f, 10.5f, false},  // rounded top right
        {86.0f, 13.0f, true},   //   inside its 12-unit arc
        {89.5f, 39.5f, false},  // rounded bottom right
        {88.0f, 38.0f, true},   //   a 4-unit arc keeps this
        {12.0f, 38.0f, false},  // bottom left with radius 15
        {16.0f, 32.0f, true},   //   inside it
        {50.0f, 25.0f, true},   // middle
    };
    // Any alpha above zero counts as painted, since a probe near an arc may hit a partly covered
    // pixel.
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.at(p.x, p.y).A > 0, p.painted) << p.x << "," << p.y;

    Canvas outline(100, 50);
    outline.g.DrawRoundRect(kRed, r, 0.0f, 12.0f, 4.0f, 20.0f, 2.0f);
    EXPECT_EQ(outline.at(10.2f, 10.2f), kRed); // the square corner's outline reaches the corner
    EXPECT_EQ(outline.at(50, 25).A, 0);        // an outline is not filled
    EXPECT_EQ(outline.at(50, 10.5f), kRed);
}

TEST(KitDrawing, StrokeCapsEndAtTheLineOrBeyondIt)
{
    struct Case {
        ELineCap cap;
        bool pastTheEnd;
    };
    for (const Case c : {Case{ELineCap::Butt, false}, Case{ELineCap::Round, true}, Case{ELineCap::Square, true}}) {
        Canvas canvas(100, 40);
        IStrokeOptions options;
        options.mCapOption = c.cap;
        // The line is 10 thick and ends at x = 60, so a round or square cap reaches x = 65 and
        // covers the probe at 62, while a butt cap stops short of it.
        canvas.g.PathMoveTo(20, 20);
        canvas.g.PathLineTo(60, 20);
        canvas.g.PathStroke(IPattern(kRed), 10.0f, options);
        EXPECT_EQ(canvas.at(40, 16), kRed);
        EXPECT_EQ(canvas.at(62, 20).A > 0, c.pastTheEnd) << int(c.cap);
        // Stroking uses up the path, so the next shape starts from an empty one.
        EXPECT_TRUE(canvas.g.GetPath().empty());
    }

    Canvas line(100, 40);
    line.g.DrawLine(kRed, 20, 20, 60, 20, 10.0f);
    EXPECT_EQ(line.at(40, 16), kRed);
    EXPECT_EQ(line.at(62, 20).A, 0); // plain lines have butt caps
}

TEST(KitDrawing, JoinsAndTheMiterLimit)
{
    // A sharp V: with a miter join its point reaches far beyond the corner, a miter limit of 1 or a round
    // join cuts it off.
    struct Case {
        ELineJoin join;
        float limit;
        bool tipPainted;
    };
    for (const Case c : {Case{ELineJoin::Miter, 10.0f, true}, Case{ELineJoin::Miter, 1.0f, false},
                         Case{ELineJoin::Round, 10.0f, false}, Case{ELineJoin::Bevel, 10.0f, false}}) {
        Canvas canvas(100, 100);
        IStrokeOptions options;
        options.mJoinOption = c.join;
        options.mMiterLimit = c.limit;
        // Each leg runs 20 across and 50 down, a half angle of 21.8 degrees, so the miter is 1 /
        // sin(21.8°) = 2.7 times the line width. A limit of 10 allows it and the tip rises to 30 -
        // 4 * 2.7 = 19.2, above the probe at 22. A round join only reaches 30 - 4 = 26.
        canvas.g.PathMoveTo(30, 80);
        canvas.g.PathLineTo(50, 30);
        canvas.g.PathLineTo(70, 80);
        canvas.g.PathStroke(IPattern(kRed), 8.0f, options);
        EXPECT_EQ(canvas.at(50, 22).A > 0, c.tipPainted) << int(c.join) << " " << c.limit;
    }
}

TEST(KitDrawing, ArcsTurnClockwiseFromTwelveOClock)
{
    Canvas canvas(100, 100);
    IStrokeOptions options;
    canvas.g.PathArc(50, 50, 30, 0.0f, 90.0f);
    canvas.g.PathStroke(IPattern(kRed), 4.0f, options);
    // Half-way through the quarter turn both offsets are 30 * cos(45°) = 21.2, with y growing
    // downwards.
    EXPECT_GT(canvas.at(50 + 21.2f, 50 - 21.2f).A, 0); // half-way, upper right
    EXPECT_EQ(canvas.at(50 - 21.2f, 50 - 21.2f).A, 0);
    EXPECT_EQ(canvas.at(50, 80).A, 0);

    Canvas counter(100, 100);
    // The end points are the same, but the arc takes the other way round: 270 degrees through the
    // left and the bottom.
    counter.g.PathArc(50, 50, 30, 0.0f, 90.0f, EWinding::CCW);
    counter.g.PathStroke(IPattern(kRed), 4.0f, options);
    EXPECT_EQ(counter.at(50 + 21.2f, 50 - 21.2f).A, 0);
    EXPECT_GT(counter.at(50 - 21.2f, 50 + 21.2f).A, 0);
}

TEST(KitDrawing, CurvesCirclesAndTriangles)
{
    Canvas canvas(100, 100);
    canvas.g.DrawCircle(kRed, 30, 30, 20, 2.0f);
    canvas.g.FillCircle(kRed, 75, 25, 10);
    canvas.g.FillTriangle(kRed, 10, 60, 10, 95, 45, 77.5f);
    canvas.g.PathMoveTo(55, 90);
    // At its middle the curve is at y = (90 + 3 * 50 + 3 * 50 + 90) / 8 = 60 and x = 75. The
    // stroke of 2 covers y from 59 to 61 there, so the pixel probed below is opaque.
    canvas.g.PathCubicBezierTo(55, 50, 95, 50, 95, 90);
    canvas.g.PathClose();
    canvas.g.PathStroke(IPattern(kRed), 2.0f);
    EXPECT_EQ(canvas.at(30, 10.5f), kRed);
    EXPECT_EQ(canvas.at(30, 30).A, 0);
    EXPECT_EQ(canvas.at(75, 25), kRed);
    EXPECT_EQ(canvas.at(20, 77), kRed);
    EXPECT_EQ(canvas.at(40, 62).A, 0);
    EXPECT_EQ(canvas.at(75, 60).A, 255); // the curve's top lies at three quarters of its control points
    EXPECT_EQ(canvas.at(75, 75).A, 0);
    EXPECT_EQ(canvas.at(75, 90).A, 255); // the closing line
}

TEST(KitDrawing, EmptyAndNegativeSizesDrawNothing)
{
    Canvas canvas(100, 100);
    // One canvas takes all the calls, so a single count at the end covers them: a right edge left
    // of the left one, zero width or height, and zero or negative thickness and radius.
    canvas.g.FillRect(kRed, IRECT(50, 50, 40, 60));
    canvas.g.FillRect(kRed, IRECT(10, 10, 10, 90));
    canvas.g.FillRoundRect(kRed, IRECT(10, 10, 90, 10), 4.0f);
    canvas.g.DrawRoundRect(kRed, IRECT(10, 10, 90, 90), 4.0f, 0.0f);
    canvas.g.DrawRoundRect(kRed, IRECT(10, 10, 90, 90), 4.0f, -2.0f);
    canvas.g.DrawLine(kRed, 10, 10, 90, 90, -1.0f);
    canvas.g.DrawCircle(kRed, 50, 50, -10.0f, 2.0f);
    canvas.g.FillCircle(kRed, 50, 50, -10.0f);
    canvas.g.FillCircle(kRed, 50, 50, 0.0f);
    // The bad radius is stroked with a good thickness and the good arc below with a bad one, so
    // each is tried alone.
    canvas.g.PathArc(50, 50, -5.0f, -135.0f, 135.0f);
    canvas.g.PathStroke(IPattern(kRed), 3.0f);
    canvas.g.PathArc(50, 50, 20.0f, -135.0f, 135.0f);
    canvas.g.PathStroke(IPattern(kRed), -0.5f);
    EXPECT_EQ(canvas.inkedPixels(), 0);
}

// A PNG file in memory, left half red and right half blue.
std::vector<unsigned char> twoColourPng()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 2, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            // Cairo hands over the file in successive pieces, so each is appended. A status other
            // than success would end the writing.
            auto& v = *static_cast<std::vector<unsigned char>*>(out);
            v.insert(v.end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// Draws whatever the test gives it, each frame.
class SceneControl : public IControl {
public:
    SceneControl(const IRECT& bounds, std::function<void(IGraphics&)> draw) : IControl(bounds), mDraw(std::move(draw))
    {
    }
    void Draw(IGraphics& g) override { mDraw(g); }

private:
    // Called anew for each frame. A function that captures by reference sees what the test changed
    // since the last frame, and those variables must live as long as frames are drawn.
    std::function<void(IGraphics&)> mDraw;
};

// Shapes under a clip, with a circle that takes the caps the arc before it left.
void shapes(IGraphics& g, const IRECT& clip)
{
    g.FillRect(kBackground, IRECT(0, 0, 80, 40));
    g.PathClipRegion(clip);
    // The fractional coordinates put edges inside pixels, so partial coverage is compared too.
    g.FillRoundRect(kRed, IRECT(3.3f, 4.6f, 40.2f, 30.9f), 6.0f);
    // Lifted here so that the arc, the circle and the triangle are drawn whole whichever clip the
    // test passes.
    g.PathClipRegion();
    IStrokeOptions round;
    round.mCapOption = ELineCap::Round;
    g.PathArc(60.4f, 20.2f, 12.0f, -135.0f, 90.0f);
    g.PathStroke(IPattern(IColor(200, 57, 131, 199)), 3.0f, round);
    g.DrawCircle(IColor(255, 106, 112, 128), 60.4f, 20.2f, 7.0f, 1.25f);
    g.FillTriangle(kRed, 44.1f, 36.0f, 52.7f, 31.2f, 49.0f, 39.5f);
}

// Row by row from the top left. Frames of different scales give lists of different length, which
// compare unequal.
std::vector<IColor> framePixels(const Canvas& canvas)
{
    std::vector<IColor> pixels;
    for (int py = 0; py < canvas.g.PixelHeight(); ++py)
        for (int px = 0; px < canvas.g.PixelWidth(); ++px)
            pixels.push_back(canvas.g.PixelAt(px, py));
    return pixels;
}

std::vector<IColor> freshFrame(const IRECT& clip, float screenScale)
{
    // A canvas that draws one frame and is dropped gives the reference. The clip is copied into
    // the function, so later changes by the caller do not matter.
    Canvas canvas(80, 40, 1.0f, screenScale);
    canvas.g.AttachControl(new SceneControl(IRECT(0, 0, 80, 40), [clip](IGraphics& g) { shapes(g, clip); }));
    canvas.g.DrawFrame();
    return framePixels(canvas);
}

// Shapes come from kept coverage when drawn again: a later frame with another clip or scale must look as
// a first frame does.
TEST(KitDrawing, ShapesDrawnAgainLookAsInAFirstFrame)
{
    // The clips meet at x = 20.5, inside a pixel at scale 1 and on the boundary at pixel 41 at
    // scale 2.
    const IRECT left(0, 0, 20.5f, 40), right(20.5f, 0, 80, 40);
    IRECT clip = left;
    Canvas canvas(80, 40);
    canvas.g.AttachControl(new SceneControl(IRECT(0, 0, 80, 40), [&clip](IGraphics& g) { shapes(g, clip); }));
    canvas.g.DrawFrame();
    const std::vector<IColor> first = framePixels(canvas);
    // Nothing has changed, so this frame must repeat the first, which in turn must match another
    // canvas.
    canvas.g.DrawFrame();
    EXPECT_EQ(framePixels(canvas), first);
    EXPECT_EQ(first, freshFrame(left, 1.0f));

    clip = right;
    canvas.g.DrawFrame();
    EXPECT_EQ(framePixels(canvas), freshFrame(right, 1.0f));
    // Without this, a clip change that affected neither canvas would go unnoticed.
    EXPECT_NE(framePixels(canvas), first);

    // The frame now has twice the pixels each way, and coverage made for scale 1 would no longer
    // fit.
    canvas.g.SetScreenScale(2.0f);
    canvas.g.DrawFrame();
    EXPECT_EQ(framePixels(canvas), freshFrame(right, 2.0f));
}

// Every kind of shape, with a clip that moves with them, placed from (dx, dy).
void movedShapes(IGraphics& g, float dx, float dy)
{
    // The background stays where it is; all that follows moves. The clip moves only sideways, as
    // it already spans the full height.
    g.FillRect(IColor(160, 21, 23, 28), IRECT(0, 0, 80, 40));
    g.PathClipRegion(IRECT(10.25f + dx, 0, 30.5f + dx, 40));
    g.FillRoundRect(kRed, IRECT(3.3f + dx, 4.6f + dy, 40.2f + dx, 30.9f + dy), 6.0f);
    g.PathClipRegion();
    const IRECT outline(2.6f + dx, 3.4f + dy, 20.1f + dx, 12.7f + dy);
    g.DrawRoundRect(IColor(255, 106, 112, 128), outline, 3.0f, 1.5f);
    IStrokeOptions round;
    round.mCapOption = ELineCap::Round;
    g.PathArc(60.4f + dx, 20.2f + dy, 12.0f, -135.0f, 90.0f);
    g.PathStroke(IPattern(IColor(200, 57, 131, 199)), 3.0f, round);
    g.DrawCircle(IColor(255, 106, 112, 128), 60.4f + dx, 20.2f + dy, 7.0f, 1.25f);
    g.FillCircle(IColor(120, 230, 230, 230), 47.5f + dx, 8.3f + dy, 4.2f);
    g.FillTriangle(kRed, 44.1f + dx, 36.0f + dy, 52.7f + dx, 31.2f + dy, 49.0f + dx, 39.5f + dy);
    g.DrawLine(IColor(255, 255, 255, 255), 5.5f + dx, 35.2f + dy, 30.1f + dx, 33.0f + dy, 1.5f);
    g.FillRect(IColor(255, 0, 255, 0), IRECT(70.3f + dx, 2.6f + dy, 71.4f + dx, 14.1f + dy));
    g.DrawText(IText(13.0f, IColor(255, 240, 240, 240), "Arial", EAlign::Near, EVAlign::Middle), "Kick 64",
               IRECT(22.2f + dx, 14.0f + dy, 70.0f + dx, 28.0f + dy));
}

std::vector<IColor> freshMovedFrame(float dx, float dy, float screenScale)
{
    Canvas canvas(80, 40, 1.0f, screenScale);
    canvas.g.AttachControl(new SceneControl(IRECT(0, 0, 80, 40), [=](IGraphics& g) { movedShapes(g, dx, dy); }));
    canvas.g.DrawFrame();
    return framePixels(canvas);
}

// Shapes moved by whole device pixels share the coverage kept of them; moved by part of one, or cut by the
// frame's edge, they do not. Either way each frame must look as a first frame does.
TEST(KitDrawing, ShapesMovedLookAsInAFirstFrame)
{
    // Whether a move is whole depends on the scale: 0.5 is half a pixel at scale 1 but exactly one
    // at scale 2, where 0.25 is the half. The pairs such as -30 and -29 lie one unit apart with
    // shapes cut by an edge, so coverage cut at one place must not serve the other.
    constexpr float kMoves[][2] = {{0, 0}, {1, 0}, {0, 2}, {0.5f, 0}, {0.25f, 0.75f}, {-30, 0}, {-29, 0},
                                   {30, 0}, {31, 0}, {0, 25}, {0, 26}, {3, -7}};
    for (const float screen : {1.0f, 2.0f}) {
        float dx = 0.0f, dy = 0.0f;
        // One canvas takes all the moves of a scale in turn, so each frame may meet coverage kept
        // from those before it.
        Canvas canvas(80, 40, 1.0f, screen);
        canvas.g.AttachControl(new SceneControl(IRECT(0, 0, 80, 40), [&](IGraphics& g) { movedShapes(g, dx, dy); }));
        for (const auto& move : kMoves) {
            dx = move[0];
            dy = move[1];
            canvas.g.DrawFrame();
            EXPECT_EQ(framePixels(canvas), freshMovedFrame(dx, dy, screen))
                << "moved by " << dx << ", " << dy << " at scale " << screen;
        }
    }
}

using Fill = std::pair<IRECT, IColor>;

// What Cairo itself makes of a clear frame filled with the first rectangle, then with the others through
// the clip: the kit must give the same to the bit.
std::vector<std::uint32_t> cairoFills(int w, int h, double scale, const std::vector<Fill>& fills, const IRECT& clip)
{
    // Zero is transparent in this format. Cairo draws straight into the vector, which therefore
    // must not be resized before the surface is destroyed.
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    // Set before any rectangle, so that the clip and the fills are given in the same units as the
    // kit's.
    cairo_scale(cr, scale, scale);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        // The clip is set once, after the first fill, and stays for the rest, since Cairo would
        // narrow it with each further call. An empty one means no clip.
        if (i == 1 && !clip.Empty()) {
            cairo_rectangle(cr, clip.L, clip.T, clip.W(), clip.H());
            cairo_clip(cr);
        }
        const auto& [r, c] = fills[i];
        cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
        cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

std::vector<std::uint32_t> rawPixels(const IGraphics& g)
{
    const IGraphics::FramePixels frame = g.GetFramePixels();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < frame.height; ++y) {
        // The stride is in bytes and the pointer steps by 32-bit pixels, hence the division by 4.
        // Copying only the width drops any padding, so the result lines up with the packed rows of
        // cairoFills.
        const std::uint32_t* row = frame.pixels + std::ptrdiff_t(y) * frame.stride / 4;
        pixels.insert(pixels.end(), row, row + frame.width);
    }
    return pixels;
}

// Rectangles on whole device pixels are filled by the kit itself, small ones through kept coverage, large
// ones by Cairo band by band of the frame's rows: each as Cairo fills it, in every alpha, through a clip on
// whole pixels or not, and past the frame's edge.
TEST(KitDrawing, RectanglesFillAsCairoFillsThem)
{
    // It covers 200 of the 300 columns, so later fills meet both opaque and clear pixels.
    std::vector<Fill> fills = {{IRECT(0, 0, 200, 200), IColor(255, 21, 23, 28)}}; // the rest stays clear
    // Gives 29 alphas from 1 to 253. For a = 100 the rectangle starts at (0, 10) with the colour
    // (100, 200, 53, 100). Its height of 7.5 ends inside a pixel at scale 1 and on a boundary at
    // scale 2.
    for (int a = 1; a < 256; a += 9)
        fills.push_back({IRECT(float(a % 50), float(a % 30), float(a % 50) + 11.0f, float(a % 30) + 7.5f),
                         IColor(a, 250 - a / 2, 20 + a / 3, a)});
    fills.push_back({IRECT(52.25f, -3, 70, 12.5f), IColor(200, 90, 200, 30)});
    fills.push_back({IRECT(-4, 20, 30, 39), IColor(255, 200, 10, 20)});
    fills.push_back({IRECT(40.3f, 10.6f, 290.2f, 190.5f), IColor(120, 30, 140, 250)}); // across many bands
    fills.push_back({IRECT(150.5f, -20, 195, 260), IColor(255, 240, 200, 60)});
    for (const float scale : {1.0f, 2.0f})
        for (const IRECT& clip : {IRECT(), IRECT(5, 5, 245, 185), IRECT(5.25f, 5, 245, 180.5f)}) {
            Canvas canvas(300, 200, 1.0f, scale);
            canvas.g.AttachControl(new SceneControl(IRECT(0, 0, 300, 200), [&](IGraphics& g) {
                for (std::size_t i = 0; i < fills.size(); ++i) {
                    // The same point at which cairoFills sets its clip. An empty rectangle leaves
                    // the drawing unclipped there as here.
                    if (i == 1)
                        g.PathClipRegion(clip);
                    g.FillRect(fills[i].second, fills[i].first);
                }
            }));
            canvas.g.DrawFrame();
            // Both buffers are sized in device pixels, so the reference takes the canvas's size
            // and not 300 by 200.
            const int w = canvas.g.PixelWidth(), h = canvas.g.PixelHeight();
            EXPECT_EQ(rawPixels(canvas.g), cairoFills(w, h, scale, fills, clip))
                << "scale " << scale << ", clip from " << clip.L << ", " << clip.T;
        }
}

// A frame starts clear, whether its first drawing fills the whole frame, part of it, or nothing.
TEST(KitDrawing, EveryFrameStartsClear)
{
    Canvas canvas(40, 20);
    IRECT fill(0, 0, 40, 20);
    IColor colour = kBackground;
    canvas.g.AttachControl(new SceneControl(fill, [&](IGraphics& g) {
        if (!fill.Empty())
            g.FillRect(colour, fill);
    }));
    canvas.g.DrawFrame();
    EXPECT_EQ(canvas.at(35, 15), kBackground);

    fill = IRECT(0, 0, 20, 20);
    canvas.g.DrawFrame();
    EXPECT_EQ(canvas.at(10, 10), kBackground);
    // The previous frame painted this pixel, so it shows whether the old contents are gone.
    EXPECT_EQ(canvas.at(35, 15), kTransparent);

    fill = IRECT(0, 0, 40, 20);
    // Over the whole frame but translucent: leftovers of the frame before would show through and
    // change the result.
    colour = IColor(128, 255, 255, 255);
    canvas.g.DrawFrame();
    EXPECT_TRUE(near(canvas.at(35, 15), colour, 2)) << canvas.at(35, 15);

    // No fill at all, so clearing cannot depend on a first drawing.
    fill = IRECT();
    canvas.g.DrawFrame();
    EXPECT_EQ(canvas.inkedPixels(), 0);
}

TEST(KitBitmaps, DecodedFromMemoryCachedByNameAndFitted)
{
    Canvas canvas(100, 40);
    const std::vector<unsigned char> png = twoColourPng();
    // Forty bytes hold the PNG signature and the header chunk, 33 together, but no complete chunk
    // of pixels, so the size can be read and the image cannot.
    const std::vector<unsigned char> garbage(png.begin(), png.begin() + 40);

    EXPECT_FALSE(canvas.g.LoadBitmap("pic", garbage.data(), int(garbage.size())).IsValid());
    EXPECT_FALSE(canvas.g.LoadBitmap("pic", png.data(), 0).IsValid());
    const IBitmap bitmap = canvas.g.LoadBitmap("pic", png.data(), int(png.size()));
    ASSERT_TRUE(bitmap.IsValid()); // the failures cached nothing
    EXPECT_EQ(bitmap.W(), 4);
    EXPECT_EQ(bitmap.H(), 2);
    // The name is looked up before the data is decoded: bytes that failed above now return the
    // image already kept.
    EXPECT_EQ(canvas.g.LoadBitmap("pic", garbage.data(), int(garbage.size())).GetImage(), bitmap.GetImage());
    // The new name avoids the kept image, and the final 2 halves the width from 4 to 2.
    EXPECT_EQ(canvas.g.LoadBitmap("half", png.data(), int(png.size()), 1, false, 2).W(), 2);

    // The bitmap is stretched to 80 by 20, so the colours meet at x = 50; the probes at 20 and 80
    // keep clear of any blending there.
    canvas.g.DrawFittedBitmap(bitmap, IRECT(10, 10, 90, 30));
    EXPECT_EQ(canvas.at(20, 20), IColor(255, 255, 0, 0));
    EXPECT_EQ(canvas.at(80, 20), IColor(255, 0, 0, 255));
    EXPECT_EQ(canvas.at(10.5f, 10.5f), IColor(255, 255, 0, 0)); // edges do not fade
    EXPECT_EQ(canvas.at(5, 20).A, 0);
    // An invalid bitmap draws nothing, though its rectangle covers the probe.
    canvas.g.DrawFittedBitmap(IBitmap(), IRECT(0, 0, 100, 40));
    EXPECT_EQ(canvas.at(5, 20).A, 0);
}

} // namespace
