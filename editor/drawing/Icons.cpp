/*
 * Draws each icon from lines, dots, boxes and paths given as fractions of a square. The draw
 * function builds a Pen for the target rectangle, and the Pen turns fractions into drawing
 * coordinates and passes them to IGraphics. Curved shapes go through the graphics object's current
 * path, so they need newPath first, then their segments, then stroke. Shapes within an icon are
 * painted in order, which matters where one covers another.
 */
#include "editor/drawing/Icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace iplug::igraphics;

namespace cpn::icons {

namespace {

// Draws in fractions (u, v) of the icon's square; lines are t = 0.06 of its side unless given.
class Pen {
public:
    Pen(IGraphics& g, const IRECT& rect, const IColor& colour)
        : mG(g), mColour(colour), mSide(0.78f * std::min(rect.W(), rect.H())),
          mX0(rect.MW() - 0.5f * mSide), mY0(rect.MH() - 0.5f * mSide), mT(0.06f * mSide)
    {
    }

    // Fractions run from 0 to 1 across the square, u to the right and v downwards; nothing clamps
    // them.
    float x(float u) const { return mX0 + u * mSide; }
    float y(float v) const { return mY0 + v * mSide; }
    float t() const { return mT; }

    void line(float u1, float v1, float u2, float v2) { line(u1, v1, u2, v2, mT); }
    // The width is in drawing units, unlike the radii of the other shapes, which are fractions of
    // the side.
    void line(float u1, float v1, float u2, float v2, float width)
    {
        mG.DrawLine(mColour, x(u1), y(v1), x(u2), y(v2), width);
    }
    void outline(float u1, float v1, float u2, float v2, float r)
    {
        mG.DrawRoundRect(mColour, box(u1, v1, u2, v2), r * mSide, mT);
    }
    void fill(const IColor& colour, float u1, float v1, float u2, float v2, float r)
    {
        mG.FillRoundRect(colour, box(u1, v1, u2, v2), r * mSide);
    }
    void fill(float u1, float v1, float u2, float v2, float r) { fill(mColour, u1, v1, u2, v2, r); }
    void circle(float u, float v, float r) { mG.DrawCircle(mColour, x(u), y(v), r * mSide, mT); }
    void dot(float u, float v, float r) { mG.FillCircle(mColour, x(u), y(v), r * mSide); }
    void triangle(float u1, float v1, float u2, float v2, float u3, float v3)
    {
        mG.FillTriangle(mColour, x(u1), y(v1), x(u2), y(v2), x(u3), y(v3));
    }

    void newPath(float u, float v)
    {
        // The path belongs to the graphics object, so segments left there by earlier drawing would
        // otherwise be stroked too.
        mG.PathClear();
        mG.PathMoveTo(x(u), y(v));
    }
    void lineTo(float u, float v) { mG.PathLineTo(x(u), y(v)); }
    void curveTo(float c1u, float c1v, float c2u, float c2v, float u, float v)
    {
        mG.PathCubicBezierTo(x(c1u), y(c1v), x(c2u), y(c2v), x(u), y(v));
    }
    void close() { mG.PathClose(); }
    void stroke()
    {
        IStrokeOptions options;
        // Round caps and joins keep the corners of the hand and the open ends of the question mark
        // soft.
        options.mCapOption = ELineCap::Round;
        options.mJoinOption = ELineJoin::Round;
        options.mMiterLimit = 10.0f;
        mG.PathStroke(IPattern(mColour), mT, options);
    }

private:
    IRECT box(float u1, float v1, float u2, float v2) const { return {x(u1), y(v1), x(u2), y(v2)}; }

    IGraphics& mG;
    IColor mColour;
    // The side must stay declared before the corner and line width: members are initialised in
    // this order, and the constructor computes those from it.
    float mSide;
    float mX0;
    float mY0;
    float mT;
};

// One closed outline: from the bottom left up round the thumb, over four fingers from left to
// right, then down the right side, with close() adding the bottom edge. Neighbouring fingers share
// a side, drawn down to 0.4803 and back up.
void drawHand(Pen& p)
{
    p.newPath(0.4408f, 0.98f);
    p.curveTo(0.3258f, 0.8912f, 0.2337f, 0.7762f, 0.2008f, 0.6381f);
    p.curveTo(0.1745f, 0.5855f, 0.1416f, 0.5460f, 0.1088f, 0.5f);
    p.curveTo(0.0825f, 0.4474f, 0.1482f, 0.4211f, 0.1877f, 0.4671f);
    p.curveTo(0.2205f, 0.5132f, 0.26f, 0.5460f, 0.3093f, 0.5658f);
    p.lineTo(0.3093f, 0.1729f);
    p.curveTo(0.3093f, 0.0745f, 0.4573f, 0.0745f, 0.4573f, 0.1729f);
    p.lineTo(0.4573f, 0.4803f);
    p.lineTo(0.4573f, 0.0940f);
    // The control points lie just above the square, but the curve itself peaks near v = 0.02.
    p.curveTo(0.4573f, -0.0044f, 0.6052f, -0.0044f, 0.6052f, 0.0940f);
    p.lineTo(0.6052f, 0.4803f);
    p.lineTo(0.6052f, 0.0940f);
    p.curveTo(0.6052f, -0.0044f, 0.7532f, -0.0044f, 0.7532f, 0.0940f);
    p.lineTo(0.7532f, 0.4803f);
    p.lineTo(0.7532f, 0.1679f);
    p.curveTo(0.7532f, 0.0674f, 0.9044f, 0.0674f, 0.9044f, 0.1679f);
    p.lineTo(0.9044f, 0.4803f);
    p.curveTo(0.9044f, 0.6447f, 0.8978f, 0.8090f, 0.7597f, 0.98f);
    p.close();
    p.stroke();
}

void drawGear(Pen& p)
{
    p.circle(0.5f, 0.5f, 0.2f);
    p.circle(0.5f, 0.5f, 0.32f);
    for (int k = 0; k < 8; ++k) {
        // Eight teeth, 45 degrees apart, run from the outer circle to radius 0.46. For k = 2 the
        // angle is 90 degrees, which points down: from (0.5, 0.82) to (0.5, 0.96).
        const float a = float(k) * std::numbers::pi_v<float> / 4.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        p.line(0.5f + 0.32f * c, 0.5f + 0.32f * s, 0.5f + 0.46f * c, 0.5f + 0.46f * s, 1.8f * p.t());
    }
}

} // namespace

void draw(IGraphics& g, Icon icon, const IRECT& rect, const IColor& colour, const IColor& background)
{
    Pen p(g, rect, colour);
    // There is no default, so a new Icon without a case here draws nothing; kIconCount must be
    // raised by hand as well.
    switch (icon) {
    case Icon::Copy:
        p.outline(0.1f, 0.04f, 0.62f, 0.7f, 0.08f);
        // The order matters: the back sheet first, then the fill that blanks its overlapped part,
        // then the front outline on that fill.
        p.fill(background, 0.36f, 0.3f, 0.9f, 0.96f, 0.08f);
        p.outline(0.36f, 0.3f, 0.9f, 0.96f, 0.08f);
        break;
    case Icon::Paste:
        p.outline(0.14f, 0.14f, 0.86f, 0.96f, 0.08f);
        // The solid clip comes after the board's outline and covers the middle of its top edge.
        p.fill(0.34f, 0.03f, 0.66f, 0.26f, 0.06f);
        p.line(0.3f, 0.52f, 0.7f, 0.52f);
        p.line(0.3f, 0.74f, 0.7f, 0.74f);
        break;
    case Icon::ChevronLeft:
        // Two lines meet at the tip; ChevronRight is the same shape mirrored about u = 0.5.
        p.line(0.64f, 0.16f, 0.3f, 0.5f);
        p.line(0.3f, 0.5f, 0.64f, 0.84f);
        break;
    case Icon::ChevronRight:
        p.line(0.36f, 0.16f, 0.7f, 0.5f);
        p.line(0.7f, 0.5f, 0.36f, 0.84f);
        break;
    case Icon::Trash:
        p.line(0.12f, 0.24f, 0.88f, 0.24f);
        p.line(0.38f, 0.24f, 0.38f, 0.10f);
        p.line(0.62f, 0.24f, 0.62f, 0.10f);
        p.line(0.38f, 0.10f, 0.62f, 0.10f);
        p.outline(0.22f, 0.24f, 0.78f, 0.94f, 0.06f);
        p.line(0.42f, 0.40f, 0.42f, 0.78f);
        p.line(0.58f, 0.40f, 0.58f, 0.78f);
        break;
    case Icon::Dice:
        p.outline(0.06f, 0.06f, 0.94f, 0.94f, 0.16f);
        p.dot(0.3f, 0.3f, 0.075f);
        p.dot(0.7f, 0.3f, 0.075f);
        p.dot(0.5f, 0.5f, 0.075f);
        p.dot(0.3f, 0.7f, 0.075f);
        p.dot(0.7f, 0.7f, 0.075f);
        break;
    case Icon::Play: p.triangle(0.24f, 0.08f, 0.24f, 0.92f, 0.88f, 0.5f); break;
    case Icon::Record: p.dot(0.5f, 0.5f, 0.4f); break;
    case Icon::Hand: drawHand(p); break;
    case Icon::Folder:
        p.line(0.04f, 0.28f, 0.04f, 0.88f);
        p.line(0.04f, 0.88f, 0.96f, 0.88f);
        p.line(0.96f, 0.88f, 0.96f, 0.28f);
        p.line(0.04f, 0.28f, 0.96f, 0.28f);
        p.line(0.04f, 0.28f, 0.04f, 0.12f);
        p.line(0.04f, 0.12f, 0.38f, 0.12f);
        p.line(0.38f, 0.12f, 0.5f, 0.28f);
        break;
    case Icon::Disk:
        p.outline(0.08f, 0.08f, 0.92f, 0.92f, 0.08f);
        p.outline(0.28f, 0.08f, 0.72f, 0.36f, 0.0f);
        p.outline(0.24f, 0.56f, 0.76f, 0.92f, 0.0f);
        break;
    case Icon::Gear: drawGear(p); break;
    case Icon::Help:
        p.circle(0.5f, 0.5f, 0.46f);
        // The hook stays an open path, without close(), so no line joins its two ends; the dot
        // below is separate.
        p.newPath(0.36f, 0.38f);
        p.curveTo(0.36f, 0.18f, 0.64f, 0.18f, 0.64f, 0.38f);
        p.curveTo(0.64f, 0.5f, 0.5f, 0.53f, 0.5f, 0.64f);
        p.stroke();
        p.dot(0.5f, 0.77f, 0.055f);
        break;
    case Icon::Span:
        p.line(0.06f, 0.2f, 0.06f, 0.8f);
        p.line(0.94f, 0.2f, 0.94f, 0.8f);
        // The arrow's shaft stops at 0.14 and 0.86, which leaves a gap to the bars at each end.
        p.line(0.14f, 0.5f, 0.86f, 0.5f);
        p.line(0.14f, 0.5f, 0.3f, 0.34f);
        p.line(0.14f, 0.5f, 0.3f, 0.66f);
        p.line(0.86f, 0.5f, 0.7f, 0.34f);
        p.line(0.86f, 0.5f, 0.7f, 0.66f);
        break;
    }
}

} // namespace cpn::icons
