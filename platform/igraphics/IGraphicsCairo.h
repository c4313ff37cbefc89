#pragma once

#include "platform/igraphics/CompositeQueue.h"
#include "platform/igraphics/CoverageCache.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/PangoText.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class FrameMemory;

// The Cairo back end: draws every frame into an image of the window's device pixels (unscaled size times
// draw scale times screen scale), which can be read back or written to a PNG file. Shapes other than
// rectangles on whole device pixels are rasterised by Cairo into coverage masks that are kept from frame to
// frame, so a shape drawn again where it was, or moved by whole device pixels, is only composited. What a
// frame draws waits in a queue and is composited in one pass when the frame ends.
class IGraphicsCairo : public IGraphics {
public:
    IGraphicsCairo(IGEditorDelegate& delegate, int width, int height, int fps, float scale);
    ~IGraphicsCairo() override;

    bool LoadFont(const char* fontID, const char* fontName, ETextStyle style) override;

    using IGraphics::DrawRoundRect;
    using IGraphics::FillRoundRect;
    void FillRect(const IColor& colour, const IRECT& bounds) override;
    void FillRoundRect(const IColor& colour, const IRECT& bounds, float cRTL, float cRTR, float cRBR,
                       float cRBL) override;
    void DrawRoundRect(const IColor& colour, const IRECT& bounds, float cRTL, float cRTR, float cRBR, float cRBL,
                       float thickness = 1.0f) override;
    void DrawLine(const IColor& colour, float x1, float y1, float x2, float y2,
                  float thickness = 1.0f) override;
    void DrawCircle(const IColor& colour, float cx, float cy, float r,
                    float thickness = 1.0f) override;
    void FillCircle(const IColor& colour, float cx, float cy, float r) override;
    void FillTriangle(const IColor& colour, float x1, float y1, float x2, float y2, float x3, float y3) override;
    void DrawFittedBitmap(const IBitmap& bitmap, const IRECT& bounds) override;
    void PathClipRegion(const IRECT& bounds = IRECT()) override;
    float MeasureText(const IText& text, const char* str, IRECT& bounds) const override;

    int PixelWidth() const { return cairo_image_surface_get_width(mSurface); }
    int PixelHeight() const { return cairo_image_surface_get_height(mSurface); }
    // One device pixel of the frame, with straight alpha; transparent outside the frame.
    IColor PixelAt(int px, int py) const;
    bool WritePng(const std::string& path) const;
    FramePixels GetFramePixels() const override;

protected:
    void BeginFrame() override;
    void EndFrame() override;
    void OnScaleChanged() override;
    void StrokePath(const std::vector<PathCommand>& path, const IColor& colour, float thickness,
                    const IStrokeOptions& options) override;
    void RenderText(const IText& text, const std::string& utf8, const IRECT& bounds) override;

private:
    // What turns the traced path into ink; Show when the trace draws by itself (text).
    enum class Paint { Fill, Stroke, Show };
    // Kinds of shape, the first byte of a coverage key.
    enum class Shape : std::uint8_t { Rect, RoundRect, RoundRectOutline, Line, Circle, Disc, Triangle, Path, Text };

    void CreateSurface();
    // The frame's clearing waits for its first drawing, which makes it needless when that fills the frame.
    void ClearPending();
    // What is drawn waits in the queue until the frame ends; a shape too large for a mask is drawn at once.
    void Queued();
    void FlushBeforeCairoDraws();
    template <typename Draw>
    void QueueCairo(const IRECT& inkBounds, Draw draw);
    // The device pixels a rectangle covers wholly, when its edges and the clip's lie on whole pixels.
    bool PixelAligned(const IRECT& r, int box[4]) const;
    double TotalScale() const { return double(GetDrawScale()) * GetScreenScale(); }
    // Fills or strokes (with the context's line settings) the path that trace builds, whose ink lies within
    // inkBounds; describe adds the shape's measures to its coverage key. The coverage comes from the cache
    // when the same shape was drawn before, at this place or moved by whole device pixels.
    template <typename Describe, typename Trace>
    void DrawShape(const IColor& colour, Shape shape, const IRECT& inkBounds, Paint paint, Describe describe,
                   Trace trace);
    // The shape's coverage of the w by h device pixels from (x, y), rasterised as the frame's context would.
    template <typename Trace>
    CoverageMask Rasterise(Paint paint, Trace& trace, int x, int y, int w, int h);
    static void Ink(cairo_t* cr, Paint paint);
    void DescribeClipAndLines(Paint paint, int w, int h);

    std::unique_ptr<FrameMemory> mFrameMemory; // outlives the surface that draws into it
    cairo_surface_t* mSurface = nullptr;
    cairo_t* mCr = nullptr;
    CompositeQueue mQueue; // into the frame's pixels
    IRECT mClip;           // the clip last set; empty for none
    bool mClearPending = false;
    bool mFrameOpen = false;
    CoverageCache mCoverage;
    CoverageKey mKey;                   // the key of the shape being drawn
    std::vector<unsigned char> mRaster; // the coverage being rasterised, kept from shape to shape
    std::vector<unsigned char> mAlpha;  // the alpha of rasterised text
    CoverageMask::Scratch mMaskScratch;
    PangoText mText;
};

} // namespace iplug::igraphics
