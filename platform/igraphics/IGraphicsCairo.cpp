#include "platform/igraphics/IGraphicsCairo.h"

#include "platform/igraphics/PngDecode.h"
#include "platform/igraphics/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace iplug::igraphics {

namespace {

constexpr double kPi = std::numbers::pi;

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
    return alpha == 0 ? 0 : int((channel * 255 + alpha / 2) / alpha);
}

} // namespace

IGraphicsCairo::IGraphicsCairo(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
    : IGraphics(delegate, width, height, fps, scale)
{
    CreateSurface();
}

IGraphicsCairo::~IGraphicsCairo()
{
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

void IGraphicsCairo::CreateSurface()
{
    if (mCr)
        cairo_destroy(mCr);
    if (mSurface)
        cairo_surface_destroy(mSurface);
    const double total = double(GetDrawScale()) * GetScreenScale();
    const int pw = std::max(1, int(std::lround(Width() * total)));
    const int ph = std::max(1, int(std::lround(Height() * total)));
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    mCr = cairo_create(mSurface);
    cairo_scale(mCr, total, total);
}

void IGraphicsCairo::OnScaleChanged()
{
    CreateSurface();
}

void IGraphicsCairo::BeginFrame()
{
    cairo_reset_clip(mCr);
    cairo_save(mCr);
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

void IGraphicsCairo::RoundRectPath(const IRECT& r, float cRTL, float cRTR, float cRBR, float cRBL)
{
    const float limit = std::max(0.0f, 0.5f * std::min(r.W(), r.H()));
    const double tl = std::clamp(cRTL, 0.0f, limit);
    const double tr = std::clamp(cRTR, 0.0f, limit);
    const double br = std::clamp(cRBR, 0.0f, limit);
    const double bl = std::clamp(cRBL, 0.0f, limit);
    cairo_new_path(mCr);
    cairo_move_to(mCr, r.L + tl, r.T);
    corner(mCr, r.R - tr, r.T + tr, tr, -0.5 * kPi, 0.0);
    corner(mCr, r.R - br, r.B - br, br, 0.0, 0.5 * kPi);
    corner(mCr, r.L + bl, r.B - bl, bl, 0.5 * kPi, kPi);
    corner(mCr, r.L + tl, r.T + tl, tl, kPi, 1.5 * kPi);
    cairo_close_path(mCr);
}

void IGraphicsCairo::FillRect(const IColor& colour, const IRECT& r, const IBlend*)
{
    if (r.W() <= 0.0f || r.H() <= 0.0f)
        return;
    cairo_new_path(mCr);
    cairo_rectangle(mCr, r.L, r.T, r.W(), r.H());
    SetSource(colour);
    cairo_fill(mCr);
}

void IGraphicsCairo::FillRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                   float cRBL, const IBlend*)
{
    if (r.W() <= 0.0f || r.H() <= 0.0f)
        return;
    RoundRectPath(r, cRTL, cRTR, cRBR, cRBL);
    SetSource(colour);
    cairo_fill(mCr);
}

void IGraphicsCairo::DrawRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                   float cRBL, const IBlend*, float thickness)
{
    if (r.W() < 0.0f || r.H() < 0.0f || thickness <= 0.0f)
        return;
    RoundRectPath(r, cRTL, cRTR, cRBR, cRBL);
    SetSource(colour);
    cairo_set_line_width(mCr, thickness);
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(mCr);
}

void IGraphicsCairo::DrawLine(const IColor& colour, float x1, float y1, float x2, float y2, const IBlend*,
                              float thickness)
{
    if (thickness <= 0.0f)
        return;
    cairo_new_path(mCr);
    cairo_move_to(mCr, x1, y1);
    cairo_line_to(mCr, x2, y2);
    SetSource(colour);
    cairo_set_line_width(mCr, thickness);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(mCr);
}

void IGraphicsCairo::DrawCircle(const IColor& colour, float cx, float cy, float r, const IBlend*, float thickness)
{
    if (r <= 0.0f || thickness <= 0.0f)
        return;
    cairo_new_path(mCr);
    cairo_arc(mCr, cx, cy, r, 0.0, 2.0 * kPi);
    SetSource(colour);
    cairo_set_line_width(mCr, thickness);
    cairo_stroke(mCr);
}

void IGraphicsCairo::FillCircle(const IColor& colour, float cx, float cy, float r, const IBlend*)
{
    if (r <= 0.0f)
        return;
    cairo_new_path(mCr);
    cairo_arc(mCr, cx, cy, r, 0.0, 2.0 * kPi);
    SetSource(colour);
    cairo_fill(mCr);
}

void IGraphicsCairo::FillTriangle(const IColor& colour, float x1, float y1, float x2, float y2, float x3, float y3,
                                  const IBlend*)
{
    cairo_new_path(mCr);
    cairo_move_to(mCr, x1, y1);
    cairo_line_to(mCr, x2, y2);
    cairo_line_to(mCr, x3, y3);
    cairo_close_path(mCr);
    SetSource(colour);
    cairo_fill(mCr);
}

void IGraphicsCairo::DrawFittedBitmap(const IBitmap& bitmap, const IRECT& r, const IBlend*)
{
    const BitmapImage* image = bitmap.GetImage();
    if (!image || r.W() <= 0.0f || r.H() <= 0.0f || image->width() <= 0 || image->height() <= 0)
        return;
    cairo_save(mCr);
    cairo_new_path(mCr);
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
    cairo_reset_clip(mCr);
    if (r.Empty())
        return;
    cairo_new_path(mCr);
    cairo_rectangle(mCr, r.L, r.T, std::max(0.0f, r.W()), std::max(0.0f, r.H()));
    cairo_clip(mCr);
}

void IGraphicsCairo::StrokePath(const std::vector<PathCommand>& path, const IColor& colour, float thickness,
                                const IStrokeOptions& options)
{
    if (thickness <= 0.0f)
        return;
    cairo_new_path(mCr);
    for (const PathCommand& c : path) {
        switch (c.kind) {
        case PathCommand::Kind::MoveTo: cairo_move_to(mCr, c.v[0], c.v[1]); break;
        case PathCommand::Kind::LineTo: cairo_line_to(mCr, c.v[0], c.v[1]); break;
        case PathCommand::Kind::CubicTo:
            cairo_curve_to(mCr, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
            break;
        case PathCommand::Kind::Arc:
            if (c.v[2] <= 0.0f)
                break;
            if (c.winding == EWinding::CW)
                cairo_arc(mCr, c.v[0], c.v[1], c.v[2], radians(c.v[3]), radians(c.v[4]));
            else
                cairo_arc_negative(mCr, c.v[0], c.v[1], c.v[2], radians(c.v[3]), radians(c.v[4]));
            break;
        case PathCommand::Kind::Close: cairo_close_path(mCr); break;
        }
    }
    SetSource(colour);
    cairo_set_line_width(mCr, thickness);
    cairo_set_line_cap(mCr, capOf(options.mCapOption));
    cairo_set_line_join(mCr, joinOf(options.mJoinOption));
    cairo_set_miter_limit(mCr, options.mMiterLimit);
    cairo_stroke(mCr);
}

float IGraphicsCairo::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
    return mText.measure(text, validUtf8(str), bounds);
}

void IGraphicsCairo::RenderText(const IText& text, const std::string& utf8, const IRECT& bounds)
{
    mText.draw(mCr, text, utf8, bounds);
}

IColor IGraphicsCairo::PixelAt(int px, int py) const
{
    if (px < 0 || py < 0 || px >= PixelWidth() || py >= PixelHeight())
        return IColor(0, 0, 0, 0);
    cairo_surface_flush(mSurface);
    const unsigned char* row = cairo_image_surface_get_data(mSurface) + py * cairo_image_surface_get_stride(mSurface);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[px];
    const std::uint32_t a = pixel >> 24;
    return IColor(int(a), unpremultiply((pixel >> 16) & 0xff, a), unpremultiply((pixel >> 8) & 0xff, a),
                  unpremultiply(pixel & 0xff, a));
}

IGraphics::FramePixels IGraphicsCairo::GetFramePixels() const
{
    cairo_surface_flush(mSurface);
    return {reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(mSurface)), PixelWidth(),
            PixelHeight(), cairo_image_surface_get_stride(mSurface)};
}

bool IGraphicsCairo::WritePng(const std::string& path) const
{
    cairo_surface_flush(mSurface);
    return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace iplug::igraphics
