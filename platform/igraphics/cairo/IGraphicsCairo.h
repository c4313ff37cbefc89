#pragma once

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/PangoText.h"
#include "platform/igraphics/cairo/ShapeCompositor.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class FrameMemory;

// The Cairo back end: draws every frame into an image of the window's device pixels (unscaled size times
// draw scale times screen scale), which can be read back or written to a PNG file. Each drawing operation
// describes its shape and hands it to the compositor, which keeps its coverage from frame to frame;
// rectangles on whole device pixels are plain fills.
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
    void CreateSurface();
    // The device pixels a rectangle covers wholly, when its edges and the clip's lie on whole pixels.
    bool PixelAligned(const IRECT& r, int box[4]) const;
    double TotalScale() const { return double(GetDrawScale()) * GetScreenScale(); }

    std::unique_ptr<FrameMemory> mFrameMemory; // outlives the surface that draws into it
    cairo_surface_t* mSurface = nullptr;
    cairo_t* mCr = nullptr;
    ShapeCompositor mCompositor; // draws into the surface through mCr, which CreateSurface hands it again
    PangoText mText;
};

} // namespace iplug::igraphics
