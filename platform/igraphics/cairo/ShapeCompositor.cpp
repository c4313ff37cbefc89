#include "platform/igraphics/cairo/ShapeCompositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace iplug::igraphics {

namespace {

// Larger masks cost more memory than they save time; such shapes are drawn directly.
constexpr int kMaxMaskPixels = 512 * 512;
constexpr int kMaxMaskSide = 65535;
constexpr std::size_t kCoverageBytes = std::size_t(48) << 20;

// A device coordinate as a pixel index within [0, limit]; not a number counts as 0.
int pixelIndex(double v, int limit)
{
    return v > 0.0 ? (v < double(limit) ? int(v) : limit) : 0;
}

double clamped(int channel)
{
    return std::clamp(channel, 0, 255) / 255.0;
}

// As Cairo turns a colour into pixman's premultiplied 16-bit channels.
std::uint16_t premultipliedShort(double channel, double alpha)
{
    return std::uint16_t(channel * alpha * 65535.0 + 0.5);
}

// The pixel pixman composites for a colour that Cairo hands it as premultiplied 16-bit channels.
std::uint32_t pixelOf(const IColor& colour)
{
    const double a = clamped(colour.A);
    const auto channel = [a](double value) { return std::uint32_t(premultipliedShort(value, a) >> 8); };
    return channel(1.0) << 24 | channel(clamped(colour.R)) << 16 | channel(clamped(colour.G)) << 8
        | channel(clamped(colour.B));
}

void inkPath(cairo_t* cr, ShapeCompositor::Paint paint)
{
    if (paint == ShapeCompositor::Paint::Fill)
        cairo_fill(cr);
    else if (paint == ShapeCompositor::Paint::Stroke)
        cairo_stroke(cr);
}

} // namespace

void setSource(cairo_t* cr, const IColor& c)
{
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

void point(CoverageKey& key, float x, float y)
{
    key.x(x);
    key.y(y);
}

void corners(CoverageKey& key, const IRECT& r)
{
    point(key, r.L, r.T);
    point(key, r.R, r.B);
}

void roundRectKey(CoverageKey& key, const IRECT& r, float cRTL, float cRTR, float cRBR, float cRBL)
{
    corners(key, r);
    for (const float radius : {cRTL, cRTR, cRBR, cRBL})
        key.value(radius);
}

void circleKey(CoverageKey& key, float cx, float cy, float r)
{
    point(key, cx, cy);
    key.value(r);
}

// Each command by its kind and the values it uses.
void pathKey(CoverageKey& key, const std::vector<PathCommand>& path)
{
    for (const PathCommand& c : path) {
        key.value(float(c.kind));
        switch (c.kind) {
        case PathCommand::Kind::MoveTo:
        case PathCommand::Kind::LineTo: point(key, c.v[0], c.v[1]); break;
        case PathCommand::Kind::CubicTo:
            for (int i = 0; i < 6; i += 2)
                point(key, c.v[i], c.v[i + 1]);
            break;
        case PathCommand::Kind::Arc:
            point(key, c.v[0], c.v[1]);
            for (int i = 2; i < 5; ++i)
                key.value(c.v[i]);
            key.value(float(c.winding));
            break;
        case PathCommand::Kind::Close: break;
        }
    }
}

ShapeCompositor::ShapeCompositor() : mCoverage(kCoverageBytes) {}

void ShapeCompositor::setFrame(cairo_t* cr, const PixelTarget& target, double scale)
{
    mQueue.flush();
    mCoverage.clear();
    mCr = cr;
    mScale = scale;
    mQueue.setTarget(target);
}

void ShapeCompositor::beginFrame()
{
    mClip = IRECT();
    mClearPending = true;
    mFrameOpen = true;
    mCoverage.startFrame();
}

void ShapeCompositor::endFrame()
{
    clearPending();
    mQueue.flush();
    mFrameOpen = false;
}

void ShapeCompositor::clearPending()
{
    if (!mClearPending)
        return;
    mClearPending = false;
    mQueue.fill(0, true, 0, 0, mQueue.target().width, mQueue.target().height);
    queued();
}

void ShapeCompositor::queued()
{
    if (!mFrameOpen)
        mQueue.flush();
}

void ShapeCompositor::fill(const IColor& colour, int x0, int y0, int x1, int y1)
{
    clearPending();
    mQueue.fill(pixelOf(colour), false, x0, y0, x1, y1);
    queued();
}

void ShapeCompositor::queueDrawing(const IRECT& ink, CompositeQueue::Drawing drawing)
{
    clearPending();
    const int height = mQueue.target().height;
    const int top = pixelIndex(std::floor(ink.T * mScale) - 1.0, height);
    const int bottom = pixelIndex(std::ceil(ink.B * mScale) + 1.0, height);
    mQueue.draw(top, bottom, std::move(drawing));
    queued();
}

// Through a clip of the band's rows (whole device pixels, so each pixel comes out as without it).
cairo_t* ShapeCompositor::beginBand(const IRECT& clip, int rowFrom, int rowTo)
{
    cairo_save(mCr);
    cairo_matrix_t frame;
    cairo_get_matrix(mCr, &frame);
    cairo_identity_matrix(mCr);
    cairo_reset_clip(mCr);
    cairo_rectangle(mCr, 0.0, rowFrom, mQueue.target().width, rowTo - rowFrom);
    cairo_clip(mCr);
    cairo_set_matrix(mCr, &frame);
    if (!clip.Empty()) {
        cairo_rectangle(mCr, clip.L, clip.T, std::max(0.0f, clip.W()), std::max(0.0f, clip.H()));
        cairo_clip(mCr);
    }
    return mCr;
}

void ShapeCompositor::endBand()
{
    cairo_restore(mCr);
}

void ShapeCompositor::drawShape(const IColor& colour, Shape shape, const IRECT& ink, Paint paint,
                                Describe describe, Trace trace)
{
    clearPending();
    const double total = mScale;
    // Device pixels that can hold ink: a pixel more each side, within the clip and the frame.
    double left = std::floor(ink.L * total) - 1.0;
    double top = std::floor(ink.T * total) - 1.0;
    double right = std::ceil(ink.R * total) + 1.0;
    double bottom = std::ceil(ink.B * total) + 1.0;
    if (!mClip.Empty()) {
        left = std::max(left, std::floor(mClip.L * total));
        top = std::max(top, std::floor(mClip.T * total));
        right = std::min(right, std::ceil(std::max(mClip.L, mClip.R) * total));
        bottom = std::min(bottom, std::ceil(std::max(mClip.T, mClip.B) * total));
    }
    const int x0 = pixelIndex(left, mQueue.target().width);
    const int y0 = pixelIndex(top, mQueue.target().height);
    const int x1 = pixelIndex(right, mQueue.target().width);
    const int y1 = pixelIndex(bottom, mQueue.target().height);
    if (x1 <= x0 || y1 <= y0)
        return;
    if (std::int64_t(x1 - x0) * (y1 - y0) > kMaxMaskPixels || x1 - x0 > kMaxMaskSide || y1 - y0 > kMaxMaskSide) {
        mQueue.flush(); // Cairo draws into the pixels the queue has not yet composited
        setSource(mCr, colour);
        cairo_new_path(mCr);
        trace(mCr);
        inkPath(mCr, paint);
        return;
    }
    mKey.begin(std::uint8_t(shape), total, x0, y0);
    describe(mKey);
    describeClipAndLines(paint, x1 - x0, y1 - y0);
    const CoverageMask* mask = mCoverage.find(mKey);
    if (!mask) {
        CoverageMask raster = rasterise(paint, trace, x0, y0, x1 - x0, y1 - y0);
        if (mCoverage.insertDrops(mKey, raster))
            mQueue.flush(); // the masks it drops may be queued
        mask = &mCoverage.insert(mKey, std::move(raster));
    }
    mQueue.mask(*mask, pixelOf(colour), x0, y0);
    queued();
}

// The key ends with what else decides the coverage: the clip, the box rasterised (which the frame may cut)
// and, for strokes, the line settings.
void ShapeCompositor::describeClipAndLines(Paint paint, int w, int h)
{
    mKey.value(float(w));
    mKey.value(float(h));
    mKey.value(mClip.Empty() ? 0.0f : 1.0f);
    if (!mClip.Empty()) {
        mKey.x(mClip.L);
        mKey.y(mClip.T);
        mKey.x(mClip.R);
        mKey.y(mClip.B);
    }
    if (paint == Paint::Stroke) {
        mKey.value(float(cairo_get_line_width(mCr)));
        mKey.value(float(cairo_get_line_cap(mCr)));
        mKey.value(float(cairo_get_line_join(mCr)));
        mKey.value(float(cairo_get_miter_limit(mCr)));
    }
}

CoverageMask ShapeCompositor::rasterise(Paint paint, Trace trace, int x, int y, int w, int h)
{
    // Glyphs are composited one over another as in the frame, which an A8 target would sum.
    const cairo_format_t format = paint == Paint::Show ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8;
    const int stride = cairo_format_stride_for_width(format, w);
    const std::size_t size = std::size_t(stride) * std::size_t(h);
    if (mRaster.size() < size)
        mRaster.resize(size);
    std::memset(mRaster.data(), 0, size);
    cairo_surface_t* coverage = cairo_image_surface_create_for_data(mRaster.data(), format, w, h, stride);
    // Moved by whole pixels, which keep coverage; the transformation stays the frame's, which text needs.
    cairo_surface_set_device_offset(coverage, -double(x), -double(y));
    cairo_t* cr = cairo_create(coverage);
    cairo_scale(cr, mScale, mScale);
    if (!mClip.Empty()) {
        cairo_rectangle(cr, mClip.L, mClip.T, std::max(0.0f, mClip.W()), std::max(0.0f, mClip.H()));
        cairo_clip(cr);
    }
    cairo_set_line_width(cr, cairo_get_line_width(mCr));
    cairo_set_line_cap(cr, cairo_get_line_cap(mCr));
    cairo_set_line_join(cr, cairo_get_line_join(mCr));
    cairo_set_miter_limit(cr, cairo_get_miter_limit(mCr));
    cairo_new_path(cr);
    trace(cr);
    inkPath(cr, paint);
    cairo_destroy(cr);
    cairo_surface_flush(coverage);
    cairo_surface_destroy(coverage);
    if (paint != Paint::Show)
        return CoverageMask(mRaster.data(), w, h, stride, mMaskScratch);
    if (mAlpha.size() < std::size_t(w) * std::size_t(h))
        mAlpha.resize(std::size_t(w) * std::size_t(h));
    for (int row = 0; row < h; ++row) {
        const auto* argb = reinterpret_cast<const std::uint32_t*>(mRaster.data() + std::size_t(row) * stride);
        unsigned char* alpha = mAlpha.data() + std::size_t(row) * std::size_t(w);
        for (int col = 0; col < w; ++col)
            alpha[col] = static_cast<unsigned char>(argb[col] >> 24);
    }
    return CoverageMask(mAlpha.data(), w, h, w, mMaskScratch);
}

} // namespace iplug::igraphics
