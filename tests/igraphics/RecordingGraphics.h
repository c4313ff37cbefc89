/*
 * Stands in for a real renderer: the kit draws into it as usual, and tests read the requests back
 * as plain data. Drawing requests end up as DrawCall entries in calls, which a test walks through
 * directly or filters by operation name with callsOf(). Text is measured by byte count and not by
 * a font, so layouts come out the same on every machine.
 */
#pragma once

#include "platform/igraphics/IGraphics.h"
#include "tests/igraphics/KitPrinters.h"

#include <string>
#include <vector>

namespace cpn::test {

// One drawing operation as the kit was asked for it.
struct DrawCall {
    std::string op;
    iplug::igraphics::IColor colour;
    std::vector<float> values; // the operation's coordinates and sizes in argument order
    float thickness = 0.0f;
    iplug::igraphics::IStrokeOptions options;
    std::vector<iplug::igraphics::PathCommand> path;
    iplug::igraphics::IText style;
    std::string text;
};

// A graphics context that draws nothing and logs every drawing operation. Text measures half its size
// per byte.
class RecordingGraphics : public iplug::igraphics::IGraphics {
public:
    // The delegate comes in by reference, so it has to outlive the context; the fixtures declare
    // it first, which destroys it last.
    explicit RecordingGraphics(iplug::igraphics::IGEditorDelegate& delegate, int width = 200, int height = 100,
                               float scale = 1.0f);

    std::vector<DrawCall> calls;
    // The result holds pointers, not copies. Read them before drawing again, since a growing
    // vector moves its elements.
    std::vector<const DrawCall*> callsOf(const std::string& op) const;

    // Succeeds for whatever it is given, so tests need no font files.
    bool LoadFont(const char*, const char*, iplug::igraphics::ETextStyle) override { return true; }
    using IGraphics::DrawRoundRect;
    using IGraphics::FillRoundRect;
    void FillRect(const iplug::igraphics::IColor& colour, const iplug::igraphics::IRECT& bounds) override;
    // Overriding one overload hides the others of the base class; the using-declarations above
    // keep them callable.
    void FillRoundRect(const iplug::igraphics::IColor& colour, const iplug::igraphics::IRECT& bounds, float cRTL,
                       float cRTR, float cRBR, float cRBL) override;
    void DrawRoundRect(const iplug::igraphics::IColor& colour, const iplug::igraphics::IRECT& bounds, float cRTL,
                       float cRTR, float cRBR, float cRBL,
                       float thickness = 1.0f) override;
    void DrawLine(const iplug::igraphics::IColor& colour, float x1, float y1, float x2, float y2,
                  float thickness = 1.0f) override;
    void DrawCircle(const iplug::igraphics::IColor& colour, float cx, float cy, float r,
                    float thickness = 1.0f) override;
    void FillCircle(const iplug::igraphics::IColor& colour, float cx, float cy, float r) override;
    void FillTriangle(const iplug::igraphics::IColor& colour, float x1, float y1, float x2, float y2, float x3,
                      float y3) override;
    void DrawFittedBitmap(const iplug::igraphics::IBitmap& bitmap, const iplug::igraphics::IRECT& bounds) override;
    void PathClipRegion(const iplug::igraphics::IRECT& bounds = iplug::igraphics::IRECT()) override;
    // For example, "Ride" at size 17 measures 4 * 8.5 = 34 wide, and an é in UTF-8 counts as two
    // bytes.
    float MeasureText(const iplug::igraphics::IText& text, const char* str,
                      iplug::igraphics::IRECT& bounds) const override;

protected:
    void BeginFrame() override;
    void StrokePath(const std::vector<iplug::igraphics::PathCommand>& path, const iplug::igraphics::IColor& colour,
                    float thickness, const iplug::igraphics::IStrokeOptions& options) override;
    void RenderText(const iplug::igraphics::IText& text, const std::string& utf8,
                    const iplug::igraphics::IRECT& bounds) override;

private:
    // There is no parameter for options, path, style or text; these can be set through the
    // returned reference, before another call is logged.
    DrawCall& log(const char* op, const iplug::igraphics::IColor& colour, std::vector<float> values,
                  float thickness = 0.0f);
};

} // namespace cpn::test
