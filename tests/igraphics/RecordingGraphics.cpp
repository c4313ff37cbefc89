/*
 * Records drawing calls in place of painting, so that a test can check their order and arguments.
 * The drawing methods pass through log, which appends a DrawCall to calls; strokes and text then
 * add their extra fields to the entry just made. Text is measured by a fixed formula, which keeps
 * layouts independent of fonts.
 */
#include "tests/igraphics/RecordingGraphics.h"

using namespace iplug::igraphics;

namespace cpn::test {

RecordingGraphics::RecordingGraphics(IGEditorDelegate& delegate, int width, int height, float scale)
    : IGraphics(delegate, width, height, 30, scale)
{
}

// The pointers lead into calls, so they hold only until the next call is logged or the list is
// changed.
std::vector<const DrawCall*> RecordingGraphics::callsOf(const std::string& op) const
{
    std::vector<const DrawCall*> found;
    for (const DrawCall& call : calls)
        if (call.op == op)
            found.push_back(&call);
    return found;
}

// The reference is to the entry just appended. Callers must finish with it before logging again,
// as growth may move the entries.
DrawCall& RecordingGraphics::log(const char* op, const IColor& colour, std::vector<float> values, float thickness)
{
    DrawCall call;
    call.op = op;
    call.colour = colour;
    call.values = std::move(values);
    call.thickness = thickness;
    calls.push_back(std::move(call));
    return calls.back();
}

void RecordingGraphics::FillRect(const IColor& colour, const IRECT& r)
{
    log("FillRect", colour, {r.L, r.T, r.R, r.B});
}

void RecordingGraphics::FillRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                      float cRBL)
{
    // The rectangle takes values 0 to 3 and the radii 4 to 7, clockwise from the top left.
    log("FillRoundRect", colour, {r.L, r.T, r.R, r.B, cRTL, cRTR, cRBR, cRBL});
}

void RecordingGraphics::DrawRoundRect(const IColor& colour, const IRECT& r, float cRTL, float cRTR, float cRBR,
                                      float cRBL, float thickness)
{
    log("DrawRoundRect", colour, {r.L, r.T, r.R, r.B, cRTL, cRTR, cRBR, cRBL}, thickness);
}

void RecordingGraphics::DrawLine(const IColor& colour, float x1, float y1, float x2, float y2,
                                 float thickness)
{
    log("DrawLine", colour, {x1, y1, x2, y2}, thickness);
}

void RecordingGraphics::DrawCircle(const IColor& colour, float cx, float cy, float r,
                                   float thickness)
{
    log("DrawCircle", colour, {cx, cy, r}, thickness);
}

void RecordingGraphics::FillCircle(const IColor& colour, float cx, float cy, float r)
{
    log("FillCircle", colour, {cx, cy, r});
}

void RecordingGraphics::FillTriangle(const IColor& colour, float x1, float y1, float x2, float y2, float x3,
                                     float y3)
{
    log("FillTriangle", colour, {x1, y1, x2, y2, x3, y3});
}

void RecordingGraphics::DrawFittedBitmap(const IBitmap& bitmap, const IRECT& r)
{
    // The bitmap's own size follows the rectangle, as values 4 and 5.
    log("DrawFittedBitmap", IColor(), {r.L, r.T, r.R, r.B, float(bitmap.W()), float(bitmap.H())});
}

void RecordingGraphics::PathClipRegion(const IRECT& r)
{
    log("PathClipRegion", IColor(), {r.L, r.T, r.R, r.B});
}

float RecordingGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const
{
    // Half the text size per byte: "Kick 64" at size 13 is 0.5 * 13 * 7 = 45.5 wide. Characters of
    // several UTF-8 bytes count once per byte, and null counts as empty text.
    const float width = 0.5f * text.mSize * float(std::string(str ? str : "").size());
    // The top left corner passed in is kept; only the right and bottom are replaced.
    bounds = IRECT(bounds.L, bounds.T, bounds.L + width, bounds.T + text.mSize);
    return width;
}

void RecordingGraphics::BeginFrame()
{
    // Marks where a frame begins. Earlier calls stay in the list.
    log("BeginFrame", IColor(), {});
}

void RecordingGraphics::StrokePath(const std::vector<PathCommand>& path, const IColor& colour, float thickness,
                                   const IStrokeOptions& options)
{
    // Logged as "PathStroke", the name to give callsOf. The values stay empty because the geometry
    // is in the path.
    DrawCall& call = log("PathStroke", colour, {}, thickness);
    call.options = options;
    call.path = path;
}

void RecordingGraphics::RenderText(const IText& text, const std::string& utf8, const IRECT& r)
{
    DrawCall& call = log("DoDrawText", text.mFGColor, {r.L, r.T, r.R, r.B});
    call.style = text;
    call.text = utf8;
}

} // namespace cpn::test
