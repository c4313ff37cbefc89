/*
 * Turns drawing calls into a box that holds the ink, a key of what the coverage depends on and a
 * callback that traces the shape in Cairo, and passes these to mCompositor. Rectangles on whole
 * device pixels go there as plain fills; bitmaps, turned text and large unaligned rectangles go as
 * callbacks that draw with Cairo. Line settings are put on mCr before a stroke is handed over,
 * since neither callback carries them. Shapes are given in unscaled units, which the context's
 * scale turns into device pixels. The frame's memory, surface and context are replaced together
 * when the scale changes.
 */
#include "platform/igraphics/cairo/IGraphicsCairo.h"

#include "platform/igraphics/PngDecode.h"
#include "platform/igraphics/Utf8.h"
#include "platform/igraphics/cairo/FrameMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace iplug::igraphics {

namespace {

constexpr double kPi = std::numbers::pi;

// Both measure clockwise, as y grows downwards, so only the offset differs: 0 becomes -pi/2 (up),
// 90 becomes 0 (right) and 180 becomes pi/2 (down).
double radians(float kitDegrees)
{
    return (double(kitDegrees) - 90.0) * kPi / 180.0; // the kit's 0 is twelve o'clock, Cairo's three
}

// A rounded corner, or the sharp corner itself for a radius of 0.
void corner(cairo_t* cr, double cx, double cy, double r, double from, double to)
{
    // cairo_arc first draws a line from the current point to the arc's start, so either branch
    // also draws the edge that leads to the corner. With a radius of 0 the centre passed in is the
    // corner itself.
    if (r > 0.0)
        cairo_arc(cr, cx, cy, r, from, to);
    else
        cairo_line_to(cr, cx, cy);
}

void roundRectPath(cairo_t* cr, const IRECT& r, float cRTL, float cRTR, float cRBR, float cRBL)
{
    // Half the shorter side, so that two corners on one side cannot overlap: on a 40 by 10
    // rectangle a radius of 8 becomes 5. The max with 0 keeps the upper bound from falling below
    // the lower one for an inverted rectangle, which std::clamp does not allow.
    const float limit = std::max(0.0f, 0.5f * std::min(r.W(), r.H()));
    const double tl = std::clamp(cRTL, 0.0f, limit);
    const double tr = std::clamp(cRTR, 0.0f, limit);
    const double br = std::clamp(cRBR, 0.0f, limit);
    const double bl = std::clamp(cRBL, 0.0f, limit);
    // Starts just after the top left corner and runs clockwise, so the last corner ends where the
    // path began.
    cairo_move_to(cr, r.L + tl, r.T);
    corner(cr, r.R - tr, r.T + tr, tr, -0.5 * kPi, 0.0);
    corner(cr, r.R - br, r.B - br, br, 0.0, 0.5 * kPi);
    corner(cr, r.L + bl, r.B - bl, bl, 0.5 * kPi, kPi);
    corner(cr, r.L + tl, r.T + tl, tl, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void tracePath(cairo_t* cr, const std::vector<PathCommand>& path)
{
    for (const PathCommand& c : path) {
        switch (c.kind) {
        case PathCommand::Kind::MoveTo: cairo_move_to(cr, c.v[0], c.v[1]); break;
        case PathCommand::Kind::LineTo: cairo_line_to(cr, c.v[0], c.v[1]); break;
        case PathCommand::Kind::CubicTo: cairo_curve_to(cr, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); break;
        case PathCommand::Kind::Arc:
            // Such an arc adds nothing, not even a line to its centre; StrokePath leaves the same
            // arcs out of its ink box.
            if (c.v[2] <= 0.0f)
                break;
            // The direction decides which part of the circle is drawn: from 0 to 90 degrees is a
            // quarter clockwise but the other three quarters the other way round.
            if (c.winding == EWinding::CW)
                cairo_arc(cr, c.v[0], c.v[1], c.v[2], radians(c.v[3]), radians(c.v[4]));
            else
                cairo_arc_negative(cr, c.v[0], c.v[1], c.v[2], radians(c.v[3]), radians(c.v[4]));
            break;
        case PathCommand::Kind::Close: cairo_close_path(cr); break;
        }
    }
}

cairo_line_cap_t capOf(ELineCap cap)
{
    switch (cap) {
    case ELineCap::Butt: return CAIRO_LINE_CAP_BUTT;
    case ELineCap::Round: return CAIRO_LINE_CAP_ROUND;
    case ELineCap::Square: return CAIRO_LINE_CAP_SQUARE;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t joinOf(ELineJoin join)
{
    switch (join) {
    case ELineJoin::Miter: return CAIRO_LINE_JOIN_MITER;
    case ELineJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    case ELineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    }
    return CAIRO_LINE_JOIN_MITER;
}

int unpremultiply(std::uint32_t channel, std::uint32_t alpha)
{
    // Rounds to the nearest value: a channel of 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    // Alpha 0 holds no colour and would divide by zero.
    return alpha == 0 ? 0 : int((channel * 255 + alpha / 2) / alpha);
}

// Cairo fills a large rectangle as fast as a mask is composited.
constexpr double kMaskedRectPixels = 128 * 128;

using Paint = ShapeCompositor::Paint;
using Shape = ShapeCompositor::Shape;

} // namespace

IGraphicsCairo::IGraphicsCairo(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
    : IGraphics(delegate, width, height, fps, scale)
{
    CreateSurface();
}

IGraphicsCairo::~IGraphicsCairo()
{
    // The surface only borrows its pixels, so it goes here, before mFrameMemory unmaps them when
    // the members are destroyed.
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

void IGraphicsCairo::CreateSurface()
{
    // What is still queued belongs to the old frame, so it has to be drawn while that context and
    // its pixels exist.
    mCompositor.flush();
    if (mCr)
        cairo_destroy(mCr);
    if (mSurface)
        cairo_surface_destroy(mSurface);
    const double total = TotalScale();
    // Rounded to the nearest pixel: a width of 101 at a scale of 1.5 makes 151.5, hence 152. At
    // least one pixel is kept, as mmap refuses a mapping of no bytes.
    const int pw = std::max(1, int(std::lround(Width() * total)));
    const int ph = std::max(1, int(std::lround(Height() * total)));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pw);
    // The assignment unmaps the old pixels, which is why the old surface is destroyed above. New
    // memory comes zeroed, so the frame starts out transparent.
    mFrameMemory = std::make_unique<FrameMemory>(std::size_t(stride) * std::size_t(ph));
    mSurface = cairo_image_surface_create_for_data(mFrameMemory->data(), CAIRO_FORMAT_ARGB32, pw, ph, stride);
    mCr = cairo_create(mSurface);
    cairo_scale(mCr, total, total);
    mCompositor.setFrame(mCr, {cairo_image_surface_get_data(mSurface), pw, ph, stride}, total);
}

void IGraphicsCairo::OnScaleChanged()
{
    CreateSurface();
}

void IGraphicsCairo::BeginFrame()
{
    // A clip left on the context by the last frame would otherwise still cut what Cairo draws in
    // this one.
    cairo_reset_clip(mCr);
    mCompositor.beginFrame();
}

void IGraphicsCairo::EndFrame()
{
    mCompositor.endFrame();
}

bool IGraphicsCairo::LoadFont(const char* fontID, const char* fontName, ETextStyle style)
{
    return fontID && fontName && mText.loadFont(fontID, fontName, style);
}

void IGraphicsCairo::FillRect(const IColor& colour, const IRECT& r)
{
    if (r.W() <= 0.0f || r.H() <= 0.0f)
        return;
    const double total = TotalScale();
    // An empty clip means no clip at all. The edges are compared in device pixels and may lie
    // beyond the frame.
    const bool coversFrame = mCompositor.clip().Empty() && r.L * total <= 0.0 && r.T * total <= 0.0
        && r.R * total >= PixelWidth() && r.B * total >= PixelHeight();
    if (coversFrame && colour.A >= 255)
        mCompositor.skipClearing(); // an opaque fill replaces every pixel
    // Whole edges need no antialiasing, so neither a key nor a mask is made for them.
    if (int box[4]; PixelAligned(r, box)) {
        mCompositor.fill(colour, box[0], box[1], box[2], box[3]);
        return;
    }
    const auto trace = [&r](cairo_t* cr) { cairo_rectangle(cr, r.L, r.T, r.W(), r.H()); };
    // The area is in device pixels: at a scale of 2 a 64 by 64 rectangle makes exactly 128 * 128
    // and still takes the mask, while 65 by 64 goes to Cairo.
    if (double(r.W()) * r.H() * total * total <= kMaskedRectPixels) {
        mCompositor.drawShape(
            colour, Shape::Rect, r, Paint::Fill, [&r](CoverageKey& key) { corners(key, r); }, trace);
        return;
    }
    // The callback holds copies of r and colour, so it does not need the caller's arguments to be
    // alive when it runs.
    mCompositor.drawWithCairo(r, [r, colour](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
        setSource(cr, colour);
        cairo_fill(cr);
    });
}

// The device pixels a rectangle fills exactly, within the clip and the frame, when what bounds them lies on
// whole device pixels: Cairo fills those with the plain colour, as the queue does.
bool IGraphicsCairo::PixelAligned(const IRECT& r, int box[4]) const
{
    const double total = TotalScale();
    const IRECT& clip = mCompositor.clip();
    double edges[4] = {r.L * total, r.T * total, r.R * total, r.B * total};
    // A clip edge counts only where it is the tighter one, so a fractional clip edge outside the
    // rectangle does not prevent a plain fill.
    if (!clip.Empty()) {
        edges[0] = std::max(edges[0], clip.L * total);
        edges[1] = std::max(edges[1], clip.T * total);
        // A clip of negative width or height counts as having none, which matches the rectangle
        // PathClipRegion gives Cairo.
        edges[2] = std::min(edges[2], (double(clip.L) + std::max(0.0f, clip.W())) * total);
        edges[3] = std::min(edges[3], (double(clip.T) + std::max(0.0f, clip.H())) * total);
    }
    const double limits[4] = {double(PixelWidth()), double(PixelHeight()), double(PixelWidth()), double(PixelHeight())};
    for (int i = 0; i < 4; ++i) {
        // At a scale of 1.5 an edge at 10 lands on 15 and passes, while one at 11 lands on 16.5
        // and fails. Infinity equals its own floor, hence the separate test. On false, box may be
        // partly written and must not be used.
        if (!(std::isfinite(edges[i]) && edges[i] == std::floor(edges[i])))
            return false;
        // Clamped before the conversion, since a double beyond int's range has no defined result.
        box[i] = int(std::clamp(edges[i], 0.0, limits[i]));
    }
    return true;
}

void IGraphicsCairo::FillRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                   float cRBL)
{
    if (r.W() <= 0.0f || r.H() <= 0.0f)
        return;
    // The callbacks refer to this call's arguments, so they may run only until drawShape returns.
    mCompositor.drawShape(
        colour, Shape::RoundRect, r, Paint::Fill,
        [&](CoverageKey& key) { roundRectKey(key, r, cRTL, cRTR, cRBR, cRBL); },
        [&](cairo_t* cr) { roundRectPath(cr, r, cRTL, cRTR, cRBR, cRBL); });
}

void IGraphicsCairo::DrawRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                   float cRBL, float thickness)
{
    // Unlike the fill, a rectangle without width or height goes on, because its outline still
    // strokes as a line.
    if (r.W() < 0.0f || r.H() < 0.0f || thickness <= 0.0f)
        return;
    cairo_set_line_width(mCr, thickness);
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_MITER);
    // Square corners mitre out by half the thickness times the square root of two.
    mCompositor.drawShape(
        colour, Shape::RoundRectOutline, r.GetPadded(thickness), Paint::Stroke,
        [&](CoverageKey& key) { roundRectKey(key, r, cRTL, cRTR, cRBR, cRBL); },
        [&](cairo_t* cr) { roundRectPath(cr, r, cRTL, cRTR, cRBR, cRBL); });
}

void IGraphicsCairo::DrawLine(const IColor& colour, float x1, float y1, float x2, float y2,
                              float thickness)
{
    if (thickness <= 0.0f)
        return;
    cairo_set_line_width(mCr, thickness);
    // Set each time, as StrokePath may have left another cap on the same context.
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_BUTT);
    // The ends may come in any order, and a level line has a box of no height until it is padded:
    // (10, 5) to (2, 5) at thickness 2 gives 0 to 12 across and 3 to 7 down.
    const IRECT ink =
        IRECT(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)).GetPadded(thickness);
    mCompositor.drawShape(
        colour, Shape::Line, ink, Paint::Stroke,
        [&](CoverageKey& key) {
            point(key, x1, y1);
            point(key, x2, y2);
        },
        [&](cairo_t* cr) {
            cairo_move_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
        });
}

void IGraphicsCairo::DrawCircle(const IColor& colour, float cx, float cy, float r, float thickness)
{
    if (r <= 0.0f || thickness <= 0.0f)
        return;
    cairo_set_line_width(mCr, thickness);
    // The open arc takes the context's caps, which reach half the thickness beyond its end.
    const IRECT ink = IRECT(cx - r, cy - r, cx + r, cy + r).GetPadded(thickness);
    mCompositor.drawShape(
        colour, Shape::Circle, ink, Paint::Stroke, [&](CoverageKey& key) { circleKey(key, cx, cy, r); },
        [&](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0.0, 2.0 * kPi); });
}

void IGraphicsCairo::FillCircle(const IColor& colour, float cx, float cy, float r)
{
    if (r <= 0.0f)
        return;
    // The key callback adds the same values as for an outline, so it is the kind that tells a disc
    // from a circle.
    mCompositor.drawShape(
        colour, Shape::Disc, IRECT(cx - r, cy - r, cx + r, cy + r), Paint::Fill,
        [&](CoverageKey& key) { circleKey(key, cx, cy, r); },
        [&](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0.0, 2.0 * kPi); });
}

void IGraphicsCairo::FillTriangle(const IColor& colour, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // A fill stays within its corners, so the box needs no padding.
    const IRECT ink(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}), std::max({y1, y2, y3}));
    mCompositor.drawShape(
        colour, Shape::Triangle, ink, Paint::Fill,
        [&](CoverageKey& key) {
            point(key, x1, y1);
            point(key, x2, y2);
            point(key, x3, y3);
        },
        [&](cairo_t* cr) {
            cairo_move_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
            cairo_line_to(cr, x3, y3);
            cairo_close_path(cr);
        });
}

void IGraphicsCairo::DrawFittedBitmap(const IBitmap& bitmap, const IRECT& r)
{
    const BitmapImage* image = bitmap.GetImage();
    // An image without width or height would make the scale below divide by zero.
    if (!image || r.W() <= 0.0f || r.H() <= 0.0f || image->width() <= 0 || image->height() <= 0)
        return;
    mCompositor.drawWithCairo(r, [bitmap, r](cairo_t* cr) { // the copy keeps the image
        const BitmapImage* image = bitmap.GetImage();
        cairo_new_path(cr);
        // The rectangle is laid down before the transform changes, so it stays in the frame's
        // units, while the source set afterwards is scaled: an image 200 pixels wide in a 50 wide
        // rectangle is drawn at 0.25. The callback leaves the transform and source changed, so
        // whoever runs it has to restore the context.
        cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
        cairo_translate(cr, r.L, r.T);
        cairo_scale(cr, r.W() / image->width(), r.H() / image->height());
        cairo_set_source_surface(cr, image->surface, 0.0, 0.0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD); // no fading at the image's edges
        cairo_fill(cr);
    });
}

void IGraphicsCairo::PathClipRegion(const IRECT& r)
{
    mCompositor.setClip(r);
    // cairo_clip intersects with the clip in force, so without this a new region could only narrow
    // the last one.
    cairo_reset_clip(mCr);
    if (r.Empty())
        return;
    cairo_new_path(mCr);
    // An inverted rectangle becomes a clip of no area, which lets nothing through, rather than one
    // turned the other way.
    cairo_rectangle(mCr, r.L, r.T, std::max(0.0f, r.W()), std::max(0.0f, r.H()));
    cairo_clip(mCr);
}

void IGraphicsCairo::StrokePath(const std::vector<PathCommand>& path, const IColor& colour, float thickness,
                                const IStrokeOptions& options)
{
    if (thickness <= 0.0f)
        return;
    cairo_set_line_width(mCr, thickness);
    cairo_set_line_cap(mCr, capOf(options.mCapOption));
    cairo_set_line_join(mCr, joinOf(options.mJoinOption));
    cairo_set_miter_limit(mCr, options.mMiterLimit);
    // Starts inside out, so the first point reached sets all four edges.
    IRECT ink(INFINITY, INFINITY, -INFINITY, -INFINITY);
    const auto reach = [&ink](float x, float y, float r) {
        ink = {std::min(ink.L, x - r), std::min(ink.T, y - r), std::max(ink.R, x + r), std::max(ink.B, y + r)};
    };
    for (const PathCommand& c : path) {
        switch (c.kind) {
        case PathCommand::Kind::MoveTo:
        case PathCommand::Kind::LineTo: reach(c.v[0], c.v[1], 0.0f); break;
        case PathCommand::Kind::CubicTo:
            // A cubic curve stays within the hull of its end and control points, so their box
            // holds it, if at times loosely.
            for (int i = 0; i < 6; i += 2)
                reach(c.v[i], c.v[i + 1], 0.0f);
            break;
        case PathCommand::Kind::Arc:
            // Takes the whole circle whatever the angles, which may be larger than the arc but
            // never smaller.
            if (c.v[2] > 0.0f)
                reach(c.v[0], c.v[1], c.v[2]);
            break;
        case PathCommand::Kind::Close: break;
        }
    }
    // Still inside out when no command reached a point, as with a path of Close commands or arcs
    // without a radius.
    if (!(ink.L <= ink.R))
        return;
    // Mitred joins reach at most half the thickness times the limit; square caps half the thickness times
    // the square root of two.
    const float join = options.mJoinOption == ELineJoin::Miter ? std::max(options.mMiterLimit, 1.5f) : 1.5f;
    // At thickness 4, a mitre limit of 10 pads the box by 20, and round joins pad it by 3.
    mCompositor.drawShape(
        colour, Shape::Path, ink.GetPadded(0.5f * thickness * join), Paint::Stroke,
        [&path](CoverageKey& key) { pathKey(key, path); }, [&path](cairo_t* cr) { tracePath(cr, path); });
}

float IGraphicsCairo::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
    // Uses the same measurement as RenderText, so the bounds reported here and the box drawn text
    // is given agree.
    return mText.measure(text, validUtf8(str), bounds);
}

void IGraphicsCairo::RenderText(const IText& text, const std::string& utf8, const IRECT& bounds)
{
    const auto show = [&](cairo_t* cr) { mText.draw(cr, text, utf8, bounds); };
    // A copy, because measuring writes the line's box into it, while drawing and the key need the
    // bounds as they were passed.
    IRECT box = bounds;
    const float width = mText.measure(text, utf8, box);
    if (text.mAngle != 0.0f) { // turned text is rare and reaches past its box: drawn by Cairo
        // Turned about the box's middle, its glyphs stay within the circle around the line and the box.
        const float reach = 0.5f * std::hypot(std::max(width, bounds.W()), std::max(text.mSize, bounds.H()))
            + text.mSize;
        const IRECT ink(bounds.MW() - reach, bounds.MH() - reach, bounds.MW() + reach, bounds.MH() + reach);
        // No colour is passed along on this route, so the callback sets it itself; it also copies
        // the text and string.
        mCompositor.drawWithCairo(ink, [this, text, utf8, bounds](cairo_t* cr) {
            setSource(cr, text.mFGColor);
            mText.draw(cr, text, utf8, bounds);
        });
        return;
    }
    // Glyphs reach past the line's box by less than its height.
    mCompositor.drawShape(
        text.mFGColor, Shape::Text, box.GetPadded(text.mSize), Paint::Show,
        [&](CoverageKey& key) {
            // The key leaves out the angle, as only unturned text gets here, and the colour, which
            // does not alter coverage, so the same text in another colour has the same key.
            key.value(text.mSize);
            key.value(float(text.mAlign));
            key.value(float(text.mVAlign));
            corners(key, bounds);
            key.add(text.mFont);
            key.add(utf8);
        },
        show);
}

IColor IGraphicsCairo::PixelAt(int px, int py) const
{
    if (px < 0 || py < 0 || px >= PixelWidth() || py >= PixelHeight())
        return IColor(0, 0, 0, 0);
    cairo_surface_mark_dirty(mSurface); // masks were composited past Cairo
    cairo_surface_flush(mSurface);
    const unsigned char* row = cairo_image_surface_get_data(mSurface) + py * cairo_image_surface_get_stride(mSurface);
    // An ARGB32 pixel is one native 32-bit word with alpha in the top byte, so the shifts below
    // hold for either byte order.
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[px];
    const std::uint32_t a = pixel >> 24;
    return IColor(int(a), unpremultiply((pixel >> 16) & 0xff, a), unpremultiply((pixel >> 8) & 0xff, a),
                  unpremultiply(pixel & 0xff, a));
}

IGraphics::FramePixels IGraphicsCairo::GetFramePixels() const
{
    cairo_surface_flush(mSurface);
    // Points into the frame itself, with premultiplied values; the pointer holds only until
    // CreateSurface replaces the memory.
    return {reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(mSurface)), PixelWidth(),
            PixelHeight(), cairo_image_surface_get_stride(mSurface)};
}

bool IGraphicsCairo::WritePng(const std::string& path) const
{
    cairo_surface_mark_dirty(mSurface);
    cairo_surface_flush(mSurface);
    // Any failure, such as a path that cannot be written, comes back as false without its cause.
    return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace iplug::igraphics
