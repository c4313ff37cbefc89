/*
 * Draws shapes, text and bitmaps into an ARGB32 image with Cairo, and keeps the coverage of small
 * shapes as masks so that they need not be rasterised again. A drawing call builds a key, a box
 * around the ink and a function that traces the shape; DrawShape looks the mask up or has
 * Rasterise make it, and Composite lays the colour through it with pixman. Large shapes, bitmaps
 * and turned text go through Cairo directly. Cairo's surface and pixman's image share one pixel
 * buffer and are rebuilt together when size or scale changes. BeginFrame only notes that a clear
 * is due; the first drawing performs it or makes it needless.
 */
#include "platform/igraphics/IGraphicsCairo.h"

#include "platform/igraphics/PngDecode.h"
#include "platform/igraphics/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numbers>

namespace iplug::igraphics {

namespace {

constexpr double kPi = std::numbers::pi;

// Kit angles of 0, 90 and 180 become minus half pi, 0 and half pi. No change of sign is needed,
// since Cairo's angles also grow clockwise with y pointing down.
double radians(float kitDegrees)
{
    return (double(kitDegrees) - 90.0) * kPi / 180.0; // the kit's 0 is twelve o'clock, Cairo's three
}

// A rounded corner, or the sharp corner itself for a radius of 0.
void corner(cairo_t* cr, double cx, double cy, double r, double from, double to)
{
    if (r > 0.0)
        cairo_arc(cr, cx, cy, r, from, to);
    else
        cairo_line_to(cr, cx, cy);
}

void roundRectPath(cairo_t* cr, const IRECT& r, float cRTL, float cRTR, float cRBR, float cRBL)
{
    // Half the shorter side keeps neighbouring corners from overlapping: in a 40 by 10 rectangle a
    // radius of 8 becomes 5. The outer max keeps the limit from going negative, as std::clamp
    // needs an upper bound no lower than 0.
    const float limit = std::max(0.0f, 0.5f * std::min(r.W(), r.H()));
    const double tl = std::clamp(cRTL, 0.0f, limit);
    const double tr = std::clamp(cRTR, 0.0f, limit);
    const double br = std::clamp(cRBR, 0.0f, limit);
    const double bl = std::clamp(cRBL, 0.0f, limit);
    cairo_move_to(cr, r.L + tl, r.T);
    // cairo_arc first draws a line from the current point to its own start, which supplies the
    // straight edge before each corner.
    corner(cr, r.R - tr, r.T + tr, tr, -0.5 * kPi, 0.0);
    corner(cr, r.R - br, r.B - br, br, 0.0, 0.5 * kPi);
    corner(cr, r.L + bl, r.B - bl, bl, 0.5 * kPi, kPi);
    corner(cr, r.L + tl, r.T + tl, tl, kPi, 1.5 * kPi);
    cairo_close_path(cr);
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
    // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. At alpha 0 there is no colour to recover and the division must not happen.
    return alpha == 0 ? 0 : int((channel * 255 + alpha / 2) / alpha);
}

// Larger masks cost more memory than they save time; such shapes are drawn directly.
constexpr int kMaxMaskPixels = 512 * 512;
// 48 MiB. A mask at the pixel limit above, 262144 pixels of one byte, takes 256 KiB.
constexpr std::size_t kCoverageBytes = std::size_t(48) << 20;
// Cairo fills a large rectangle as fast as a mask is composited.
constexpr double kMaskedRectPixels = 128 * 128;

// A device coordinate as a pixel index within [0, limit]; not a number counts as 0.
int pixelIndex(double v, int limit)
{
    // The test v > 0.0 is false for not a number, and the limit is checked before the cast because
    // converting a double beyond int's range is undefined. With a limit of 800, -3 gives 0, 12.7
    // gives 12 and 900 gives 800.
    return v > 0.0 ? (v < double(limit) ? int(v) : limit) : 0;
}

// Kinds of shape, the first value of a coverage key.
enum class Shape { Rect, RoundRect, RoundRectOutline, Line, Circle, Disc, Triangle, Path, Text };

// The key begun anew in a buffer kept from shape to shape, so a look-up allocates nothing.
CoverageCache::Key& keyOf(CoverageCache::Key& key, Shape shape, std::initializer_list<float> values)
{
    // The result is the buffer passed in, so the next call with the same buffer overwrites this
    // key. The leading shape value keeps apart shapes with equal numbers, such as a circle and a
    // disc.
    key.clear();
    key.push_back(float(shape));
    key.insert(key.end(), values.begin(), values.end());
    return key;
}

double clamped(int channel)
{
    return std::clamp(channel, 0, 255) / 255.0;
}

// As Cairo turns a colour into pixman's premultiplied 16-bit channels.
std::uint16_t premultipliedShort(double channel, double alpha)
{
    // Adding 0.5 rounds to nearest: a full channel at alpha 0.5 gives 32768.
    return std::uint16_t(channel * alpha * 65535.0 + 0.5);
}

// The rectangle spanning every nonzero value of an A8 image.
bool inkedBox(cairo_surface_t* coverage, int& x0, int& y0, int& x1, int& y1)
{
    const int w = cairo_image_surface_get_width(coverage);
    const int h = cairo_image_surface_get_height(coverage);
    const int stride = cairo_image_surface_get_stride(coverage);
    const unsigned char* data = cairo_image_surface_get_data(coverage);
    // The box starts inside out, so the first inked pixel sets all four sides and an image without
    // ink leaves x0 at or beyond x1. The far sides are exclusive: ink in columns 3 to 5 gives 3
    // and 6.
    x0 = w;
    y0 = h;
    x1 = 0;
    y1 = 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + y * stride;
        for (int x = 0; x < w; ++x)
            if (row[x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                // Rows are visited downwards, so the last one with ink simply overwrites the
                // earlier value.
                y1 = y + 1;
            }
    }
    return x0 < x1;
}

// The alpha channel of an ARGB32 image as an A8 image.
cairo_surface_t* alphaOf(cairo_surface_t* argb)
{
    const int w = cairo_image_surface_get_width(argb);
    const int h = cairo_image_surface_get_height(argb);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty after they
    // are written. The source must have been flushed by the caller, who also owns the result.
    cairo_surface_flush(out);
    const int from = cairo_image_surface_get_stride(argb);
    const int to = cairo_image_surface_get_stride(out);
    for (int y = 0; y < h; ++y) {
        // An ARGB32 pixel is one native 32-bit word with alpha on top, so the shift below works in
        // either byte order.
        const auto* src = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(argb) + y * from);
        unsigned char* dst = cairo_image_surface_get_data(out) + y * to;
        for (int x = 0; x < w; ++x)
            dst[x] = static_cast<unsigned char>(src[x] >> 24);
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// A copy of the part of an A8 image from (x, y), w by h.
cairo_surface_t* cropped(cairo_surface_t* coverage, int x, int y, int w, int h)
{
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(out);
    const int from = cairo_image_surface_get_stride(coverage);
    const int to = cairo_image_surface_get_stride(out);
    const unsigned char* src = cairo_image_surface_get_data(coverage);
    unsigned char* dst = cairo_image_surface_get_data(out);
    // A8 has one byte per pixel, so x and w count bytes. Rows are copied singly because the two
    // strides differ.
    for (int row = 0; row < h; ++row)
        std::memcpy(dst + row * to, src + (y + row) * from + x, std::size_t(w));
    cairo_surface_mark_dirty(out);
    return out;
}

} // namespace

IGraphicsCairo::IGraphicsCairo(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
    : IGraphics(delegate, width, height, fps, scale), mCoverage(kCoverageBytes)
{
    // The base constructor has stored the size and scale that this reads; later rebuilds arrive
    // through OnScaleChanged.
    CreateSurface();
}

IGraphicsCairo::~IGraphicsCairo()
{
    if (mSource)
        pixman_image_unref(mSource);
    // Released before the surface, whose memory it borrows.
    pixman_image_unref(mPixels);
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

void IGraphicsCairo::CreateSurface()
{
    if (mPixels)
        pixman_image_unref(mPixels);
    if (mCr)
        cairo_destroy(mCr);
    if (mSurface)
        cairo_surface_destroy(mSurface);
    // Needed even when only the size changes: masks are cut to the frame's pixels but their keys
    // do not name the frame's size, so an old mask could lack ink that a larger frame shows.
    mCoverage.clear();
    const double total = TotalScale();
    // Rounded to whole pixels and held to at least 1, so that a window of no size still has a
    // surface to draw on.
    const int pw = std::max(1, int(std::lround(Width() * total)));
    const int ph = std::max(1, int(std::lround(Height() * total)));
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    mCr = cairo_create(mSurface);
    cairo_scale(mCr, total, total);
    // PIXMAN_a8r8g8b8 has the layout of Cairo's ARGB32, which lets both write to the same memory.
    // Pixman knows nothing of the scale set on mCr and works in device pixels.
    mPixels = pixman_image_create_bits(PIXMAN_a8r8g8b8, pw, ph,
                                       reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mSurface)),
                                       cairo_image_surface_get_stride(mSurface));
}

void IGraphicsCairo::OnScaleChanged()
{
    CreateSurface();
}

void IGraphicsCairo::BeginFrame()
{
    mClip = IRECT();
    cairo_reset_clip(mCr);
    mClearPending = true;
}

void IGraphicsCairo::EndFrame()
{
    // A frame in which nothing was drawn must still lose the previous picture.
    ClearPending();
}

void IGraphicsCairo::ClearPending()
{
    if (!mClearPending)
        return;
    mClearPending = false;
    cairo_save(mCr);
    // The first shape may come with a clip already set, yet the whole frame has to be cleared; the
    // restore brings back the clip and the operator.
    cairo_reset_clip(mCr);
    cairo_set_operator(mCr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(mCr);
    cairo_restore(mCr);
}

bool IGraphicsCairo::LoadFont(const char* fontID, const char* fontName, ETextStyle style)
{
    return fontID && fontName && mText.loadFont(fontID, fontName, style);
}

void IGraphicsCairo::SetSource(const IColor& c)
{
    cairo_set_source_rgba(mCr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

// Draws a shape through the coverage cache. The caller must set the line width, cap and join on
// mCr beforehand, since they are read from there; put everything that trace depends on into key;
// and pass an ink box that includes the stroke's reach, as ink outside it is lost. The colour
// stays out of the key, so one mask serves the shape in all colours. The trace function works in
// unscaled units and may run on mCr, on a temporary context, or not at all when the mask is found.
template <typename Trace>
void IGraphicsCairo::DrawShape(const IColor& colour, CoverageCache::Key& key, const IRECT& ink, Paint paint,
                               Trace trace)
{
    ClearPending();
    // Ink from 10 to 20 units at a total scale of 1.5 gives pixels 15 to 30, widened to 14 to 31.
    const double total = TotalScale();
    // Device pixels that can hold ink: a pixel more each side, within the clip and the frame.
    double left = std::floor(ink.L * total) - 1.0;
    double top = std::floor(ink.T * total) - 1.0;
    double right = std::ceil(ink.R * total) + 1.0;
    double bottom = std::ceil(ink.B * total) + 1.0;
    // Clip edges are rounded outwards, so a pixel that the clip covers partly stays in; its exact
    // share is settled when the shape is rasterised under the same clip. The inner max turns an
    // inverted clip into an empty range.
    if (!mClip.Empty()) {
        left = std::max(left, std::floor(mClip.L * total));
        top = std::max(top, std::floor(mClip.T * total));
        right = std::min(right, std::ceil(std::max(mClip.L, mClip.R) * total));
        bottom = std::min(bottom, std::ceil(std::max(mClip.T, mClip.B) * total));
    }
    const int x0 = pixelIndex(left, PixelWidth());
    const int y0 = pixelIndex(top, PixelHeight());
    const int x1 = pixelIndex(right, PixelWidth());
    const int y1 = pixelIndex(bottom, PixelHeight());
    if (x1 <= x0 || y1 <= y0)
        return;
    // The product is taken in 64 bits because two int sides can overflow int. Cairo applies the
    // clip itself on this route, as mCr already carries it.
    if (std::int64_t(x1 - x0) * (y1 - y0) > kMaxMaskPixels) {
        SetSource(colour);
        cairo_new_path(mCr);
        trace(mCr);
        Ink(mCr, paint);
        return;
    }
    AddClipAndScale(key, paint);
    const CoverageCache::Mask* mask = mCoverage.find(key);
    // A shape that leaves no ink is stored as well, as an entry without an image, so it is not
    // rasterised again in each frame.
    if (!mask) {
        const Raster raster = Rasterise(paint, trace, x0, y0, x1 - x0, y1 - y0);
        mask = &mCoverage.insert(key, raster.coverage, raster.x, raster.y);
    }
    if (mask->image)
        Composite(colour, *mask);
}

// The key ends with what else decides the coverage: the clip, the scale and, for strokes, the line settings.
void IGraphicsCairo::AddClipAndScale(CoverageCache::Key& key, Paint paint) const
{
    // The clip belongs here because it is cut into the mask: a half-hidden button has other
    // coverage than the same button in full view. Fills and text leave the line settings out, so a
    // change of line width does not cost them their masks.
    key.insert(key.end(), {mClip.L, mClip.T, mClip.R, mClip.B, float(TotalScale())});
    if (paint == Paint::Stroke)
        key.insert(key.end(), {float(cairo_get_line_width(mCr)), float(cairo_get_line_cap(mCr)),
                               float(cairo_get_line_join(mCr)), float(cairo_get_miter_limit(mCr))});
}

// The shape's coverage of the w by h device pixels from (x, y), rasterised as the frame's context would,
// cropped to its ink; null when it covers nothing there.
template <typename Trace>
IGraphicsCairo::Raster IGraphicsCairo::Rasterise(Paint paint, Trace& trace, int x, int y, int w, int h)
{
    // Glyphs are composited one over another as in the frame, which an A8 target would sum.
    cairo_surface_t* coverage =
        cairo_image_surface_create(paint == Paint::Show ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8, w, h);
    // Moved by whole pixels, which keep coverage; the transformation stays the frame's, which text needs.
    cairo_surface_set_device_offset(coverage, -double(x), -double(y));
    cairo_t* cr = cairo_create(coverage);
    const double total = TotalScale();
    cairo_scale(cr, total, total);
    if (!mClip.Empty()) {
        cairo_rectangle(cr, mClip.L, mClip.T, std::max(0.0f, mClip.W()), std::max(0.0f, mClip.H()));
        cairo_clip(cr);
    }
    // A new context starts with Cairo's default line settings, so the frame's are copied. They are
    // in unscaled units, which fits because both contexts have the same scale.
    cairo_set_line_width(cr, cairo_get_line_width(mCr));
    cairo_set_line_cap(cr, cairo_get_line_cap(mCr));
    cairo_set_line_join(cr, cairo_get_line_join(mCr));
    cairo_set_miter_limit(cr, cairo_get_miter_limit(mCr));
    cairo_new_path(cr);
    trace(cr);
    // The new context's source is still opaque black, so the alpha it leaves is the coverage
    // itself; the colour joins in Composite.
    Ink(cr, paint);
    cairo_destroy(cr);
    cairo_surface_flush(coverage);
    if (paint == Paint::Show) {
        cairo_surface_t* alpha = alphaOf(coverage);
        cairo_surface_destroy(coverage);
        coverage = alpha;
    }
    Raster raster;
    int ix0, iy0, ix1, iy1;
    // The offset within the temporary image is added to its place in the frame: ink starting at
    // column 2 of an image taken from pixel 14 gives a mask at 16. Without ink the coverage stays
    // null.
    if (inkedBox(coverage, ix0, iy0, ix1, iy1))
        raster = {cropped(coverage, ix0, iy0, ix1 - ix0, iy1 - iy0), x + ix0, y + iy0};
    cairo_surface_destroy(coverage);
    return raster;
}

void IGraphicsCairo::Ink(cairo_t* cr, Paint paint)
{
    // Nothing to do for Show, where trace has already drawn the glyphs.
    if (paint == Paint::Fill)
        cairo_fill(cr);
    else if (paint == Paint::Stroke)
        cairo_stroke(cr);
}

void IGraphicsCairo::Composite(const IColor& colour, const CoverageCache::Mask& mask)
{
    // The solid source is kept from one call to the next, so a run of shapes in one colour creates
    // it once. The null test comes first because mSourceColour means nothing until a source
    // exists.
    if (!mSource || colour != mSourceColour) {
        if (mSource)
            pixman_image_unref(mSource);
        const double a = clamped(colour.A);
        const pixman_color_t c{premultipliedShort(clamped(colour.R), a), premultipliedShort(clamped(colour.G), a),
                               premultipliedShort(clamped(colour.B), a), premultipliedShort(1.0, a)};
        mSource = pixman_image_create_solid_fill(&c);
        mSourceColour = colour;
    }
    // The mask's position is in device pixels. Its image already contains the clip, which pixman
    // would not apply by itself.
    pixman_image_composite32(PIXMAN_OP_OVER, mSource, mask.image, mPixels, 0, 0, 0, 0, mask.x, mask.y,
                             pixman_image_get_width(mask.image), pixman_image_get_height(mask.image));
}

void IGraphicsCairo::FillRect(const IColor& colour, const IRECT& r)
{
    if (r.W() <= 0.0f || r.H() <= 0.0f)
        return;
    const double total = TotalScale();
    // Tested before the pending clear is carried out. A clip rules it out, because pixels outside
    // the clip would keep the previous frame. In a frame of 600 by 450 pixels at a total scale of
    // 1.5, the rectangle must reach at least 400 by 300 units.
    const bool coversFrame = mClip.Empty() && r.L * total <= 0.0 && r.T * total <= 0.0
        && r.R * total >= PixelWidth() && r.B * total >= PixelHeight();
    if (coversFrame && colour.A >= 255)
        mClearPending = false; // an opaque fill replaces every pixel
    ClearPending();
    const auto trace = [&r](cairo_t* cr) { cairo_rectangle(cr, r.L, r.T, r.W(), r.H()); };
    // The area is compared in device pixels: at a total scale of 2 a rectangle of 64 by 64 units
    // has 16384 and is just small enough for a mask.
    if (double(r.W()) * r.H() * total * total <= kMaskedRectPixels) {
        DrawShape(colour, keyOf(mKey, Shape::Rect, {r.L, r.T, r.R, r.B}), r, Paint::Fill, trace);
        return;
    }
    cairo_new_path(mCr);
    trace(mCr);
    SetSource(colour);
    cairo_fill(mCr);
}

void IGraphicsCairo::FillRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                   float cRBL)
{
    if (r.W() <= 0.0f || r.H() <= 0.0f)
        return;
    DrawShape(colour, keyOf(mKey, Shape::RoundRect, {r.L, r.T, r.R, r.B, cRTL, cRTR, cRBR, cRBL}), r, Paint::Fill,
              [&](cairo_t* cr) { roundRectPath(cr, r, cRTL, cRTR, cRBR, cRBL); });
}

void IGraphicsCairo::DrawRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                   float cRBL, float thickness)
{
    // Unlike the fill, a width or height of exactly 0 is let through, since the outline of a flat
    // rectangle is still a visible line.
    if (r.W() < 0.0f || r.H() < 0.0f || thickness <= 0.0f)
        return;
    cairo_set_line_width(mCr, thickness);
    // Set each time because StrokePath may have left another join on the context, which would
    // alter the sharp corners.
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_MITER);
    // Square corners mitre out by half the thickness times the square root of two.
    DrawShape(colour, keyOf(mKey, Shape::RoundRectOutline, {r.L, r.T, r.R, r.B, cRTL, cRTR, cRBR, cRBL}),
              r.GetPadded(thickness), Paint::Stroke, [&](cairo_t* cr) { roundRectPath(cr, r, cRTL, cRTR, cRBR, cRBL); });
}

void IGraphicsCairo::DrawLine(const IColor& colour, float x1, float y1, float x2, float y2,
                              float thickness)
{
    if (thickness <= 0.0f)
        return;
    cairo_set_line_width(mCr, thickness);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_BUTT);
    // Ordering the ends allows a line drawn in either direction, and the padding gives height to a
    // horizontal line, whose own box has none.
    const IRECT ink = IRECT(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)).GetPadded(thickness);
    DrawShape(colour, keyOf(mKey, Shape::Line, {x1, y1, x2, y2}), ink, Paint::Stroke, [&](cairo_t* cr) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    });
}

void IGraphicsCairo::DrawCircle(const IColor& colour, float cx, float cy, float r, float thickness)
{
    if (r <= 0.0f || thickness <= 0.0f)
        return;
    // The stroke is centred on the radius: radius 10 with thickness 2 inks from 9 to 11.
    cairo_set_line_width(mCr, thickness);
    // The open arc takes the context's caps, which reach half the thickness beyond its end.
    const IRECT ink = IRECT(cx - r, cy - r, cx + r, cy + r).GetPadded(thickness);
    DrawShape(colour, keyOf(mKey, Shape::Circle, {cx, cy, r}), ink, Paint::Stroke,
              [&](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0.0, 2.0 * kPi); });
}

void IGraphicsCairo::FillCircle(const IColor& colour, float cx, float cy, float r)
{
    if (r <= 0.0f)
        return;
    DrawShape(colour, keyOf(mKey, Shape::Disc, {cx, cy, r}), IRECT(cx - r, cy - r, cx + r, cy + r), Paint::Fill,
              [&](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0.0, 2.0 * kPi); });
}

void IGraphicsCairo::FillTriangle(const IColor& colour, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // The corners may come in any order. If they lie on one line there is no inside, and nothing
    // shows.
    const IRECT ink(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}), std::max({y1, y2, y3}));
    DrawShape(colour, keyOf(mKey, Shape::Triangle, {x1, y1, x2, y2, x3, y3}), ink, Paint::Fill, [&](cairo_t* cr) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_close_path(cr);
    });
}

void IGraphicsCairo::DrawFittedBitmap(const IBitmap& bitmap, const IRECT& r)
{
    const BitmapImage* image = bitmap.GetImage();
    if (!image || r.W() <= 0.0f || r.H() <= 0.0f || image->width() <= 0 || image->height() <= 0)
        return;
    // A mask stores coverage without colour, so a bitmap bypasses the cache and the clear has to
    // be done here.
    ClearPending();
    cairo_save(mCr);
    cairo_new_path(mCr);
    // The path is laid before the context is moved and scaled; Cairo keeps it where it is, and the
    // later transformation affects just the image. A 200 pixel wide image in a 50 unit wide
    // rectangle is scaled by 0.25.
    cairo_rectangle(mCr, r.L, r.T, r.W(), r.H());
    cairo_translate(mCr, r.L, r.T);
    cairo_scale(mCr, r.W() / image->width(), r.H() / image->height());
    cairo_set_source_surface(mCr, image->surface, 0.0, 0.0);
    cairo_pattern_set_filter(cairo_get_source(mCr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(mCr), CAIRO_EXTEND_PAD); // no fading at the image's edges
    cairo_fill(mCr);
    cairo_restore(mCr);
}

void IGraphicsCairo::PathClipRegion(const IRECT& r)
{
    // Remembered besides Cairo's own clip, because DrawShape needs it for its pixel range, the key
    // and the temporary context.
    mClip = r;
    // Cairo can only narrow an existing clip, so replacing one means removing it first.
    cairo_reset_clip(mCr);
    if (r.Empty())
        return;
    cairo_new_path(mCr);
    // cairo_rectangle accepts negative sizes and would clip to the mirrored rectangle; holding the
    // sides at 0 yields an empty clip instead.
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
    CoverageCache::Key& key = keyOf(mKey, Shape::Path, {});
    // Starts inside out, so the first point that reach sees sets all four sides.
    IRECT ink(INFINITY, INFINITY, -INFINITY, -INFINITY);
    const auto reach = [&ink](float x, float y, float r) {
        ink = {std::min(ink.L, x - r), std::min(ink.T, y - r), std::max(ink.R, x + r), std::max(ink.B, y + r)};
    };
    for (const PathCommand& c : path) {
        // Each command adds the same number of values whatever its kind, so the commands of two
        // different paths cannot run together into equal keys.
        key.push_back(float(c.kind));
        key.push_back(float(c.winding));
        key.insert(key.end(), std::begin(c.v), std::end(c.v));
        switch (c.kind) {
        case PathCommand::Kind::MoveTo:
        case PathCommand::Kind::LineTo: reach(c.v[0], c.v[1], 0.0f); break;
        case PathCommand::Kind::CubicTo:
            // A cubic curve stays within the hull of its end and control points, so including them
            // bounds it without finding its extremes.
            for (int i = 0; i < 6; i += 2)
                reach(c.v[i], c.v[i + 1], 0.0f);
            break;
        case PathCommand::Kind::Arc:
            // The whole circle is counted even for a short arc: larger than needed, but
            // sufficient. Arcs without a radius are skipped here and again in the trace, so box
            // and drawing agree.
            if (c.v[2] > 0.0f)
                reach(c.v[0], c.v[1], c.v[2]);
            break;
        case PathCommand::Kind::Close: break;
        }
    }
    // No command set the box, as with an empty path or one holding nothing but closes, so there is
    // nothing to stroke.
    if (!(ink.L <= ink.R))
        return;
    // Mitred joins reach at most half the thickness times the limit; square caps half the thickness times
    // the square root of two.
    const float join = options.mJoinOption == ELineJoin::Miter ? std::max(options.mMiterLimit, 1.5f) : 1.5f;
    // With thickness 2 and a miter limit of 10 the box grows by 10 units on each side; with round
    // or bevel joins by 1.5, which covers square caps at about 1.41.
    DrawShape(colour, key, ink.GetPadded(0.5f * thickness * join), Paint::Stroke, [&](cairo_t* cr) {
        for (const PathCommand& c : path) {
            switch (c.kind) {
            case PathCommand::Kind::MoveTo: cairo_move_to(cr, c.v[0], c.v[1]); break;
            case PathCommand::Kind::LineTo: cairo_line_to(cr, c.v[0], c.v[1]); break;
            case PathCommand::Kind::CubicTo:
                cairo_curve_to(cr, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
                break;
            case PathCommand::Kind::Arc:
                if (c.v[2] <= 0.0f)
                    break;
                // The function chosen decides which way round the circle the arc runs: from 0 to
                // 90 degrees, cairo_arc draws the quarter and cairo_arc_negative the other three
                // quarters.
                if (c.winding == EWinding::CW)
                    cairo_arc(cr, c.v[0], c.v[1], c.v[2], radians(c.v[3]), radians(c.v[4]));
                else
                    cairo_arc_negative(cr, c.v[0], c.v[1], c.v[2], radians(c.v[3]), radians(c.v[4]));
                break;
            case PathCommand::Kind::Close: cairo_close_path(cr); break;
            }
        }
    });
}

float IGraphicsCairo::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
    // Repaired with the same function as in DoDrawText, so the width measured is that of the text
    // drawn.
    return mText.measure(text, validUtf8(str), bounds);
}

void IGraphicsCairo::RenderText(const IText& text, const std::string& utf8, const IRECT& bounds)
{
    const auto show = [&](cairo_t* cr) { mText.draw(cr, text, utf8, bounds); };
    if (text.mAngle != 0.0f) { // turned text is rare and reaches past its box: drawn directly
        ClearPending();
        SetSource(text.mFGColor);
        show(mCr);
        return;
    }
    IRECT box = bounds;
    // Shrinks the box from the given bounds to the text itself, so a short label in a wide field
    // needs only a small mask.
    mText.measure(text, utf8, box);
    CoverageCache::Key& key = keyOf(mKey, Shape::Text, {text.mSize, float(text.mAlign), float(text.mVAlign), bounds.L,
                                                 bounds.T, bounds.R, bounds.B});
    // Bytes are read unsigned and so lie between 0 and 255, which leaves -1 free as a separator:
    // font "ab" with text "c" and font "a" with text "bc" get different keys.
    for (const unsigned char c : text.mFont)
        key.push_back(float(c));
    key.push_back(-1.0f); // the font id ends
    for (const unsigned char c : utf8)
        key.push_back(float(c));
    // Glyphs reach past the line's box by less than its height.
    DrawShape(text.mFGColor, key, box.GetPadded(text.mSize), Paint::Show, show);
}

IColor IGraphicsCairo::PixelAt(int px, int py) const
{
    // Outside the frame the answer is transparent black, and no memory is read.
    if (px < 0 || py < 0 || px >= PixelWidth() || py >= PixelHeight())
        return IColor(0, 0, 0, 0);
    cairo_surface_mark_dirty(mSurface); // masks were composited past Cairo
    cairo_surface_flush(mSurface);
    const unsigned char* row = cairo_image_surface_get_data(mSurface) + py * cairo_image_surface_get_stride(mSurface);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[px];
    const std::uint32_t a = pixel >> 24;
    // Undoes the premultiplication: a stored pixel with all four channels at 128 reads as white at
    // alpha 128.
    return IColor(int(a), unpremultiply((pixel >> 16) & 0xff, a), unpremultiply((pixel >> 8) & 0xff, a),
                  unpremultiply(pixel & 0xff, a));
}

IGraphics::FramePixels IGraphicsCairo::GetFramePixels() const
{
    // The result points into the live surface: later drawing changes the pixels, and a change of
    // size or scale frees them, so a window must copy or show them before that.
    cairo_surface_flush(mSurface);
    return {reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(mSurface)), PixelWidth(),
            PixelHeight(), cairo_image_surface_get_stride(mSurface)};
}

bool IGraphicsCairo::WritePng(const std::string& path) const
{
    // Pixman's writes bypass Cairo, which must be told before it reads the surface for the file.
    cairo_surface_mark_dirty(mSurface);
    cairo_surface_flush(mSurface);
    return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace iplug::igraphics
