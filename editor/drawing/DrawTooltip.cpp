/*
 * Draws the hint as a box near the pointer, sized from its measured lines and kept inside the
 * window where it fits.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace iplug::igraphics;

namespace cpn {

namespace {

std::vector<std::string> linesOf(std::string_view hint)
{
    // Starting with one line keeps the result from being empty; "a\n" gives "a" and an empty line.
    std::vector<std::string> lines(1);
    for (const char c : hint) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace

void drawTooltip(IGraphics& g, const SurfaceView& view)
{
    if (!view.tipShown || view.hint.empty())
        return;
    const IText style = draw::style(17.0f, theme::kText, EAlign::Near);
    const std::vector<std::string> lines = linesOf(view.hint);
    float widest = 0.0f, tallest = 0.0f;
    for (const std::string& line : lines) {
        IRECT bounds;
        widest = std::max(widest, g.MeasureText(style, line.c_str(), bounds));
        tallest = std::max(tallest, bounds.H());
    }
    const float w = widest + 12.0f;
    const float lh = tallest + 3.0f;
    const float h = float(lines.size()) * lh + 12.0f;
    const float ww = float(g.Width()), wh = float(g.Height());
    // The left limit is applied last, so a box wider than the window starts at 0 and runs off the
    // right.
    const float x = std::max(0.0f, std::min(view.mouseWindowX + 12.0f, ww - w));
    const float below = view.mouseWindowY + 20.0f;
    // Flips above the pointer when there is no room below: with the pointer at 500, h = 32 and a
    // window 540 high, 520 + 32 is too low, so y becomes 462.
    const float y = below + h > wh ? view.mouseWindowY - h - 6.0f : below;
    const IRECT box(x, y, x + w, y + h);
    g.FillRoundRect(draw::colour(theme::kStripField), box, 3.0f);
    g.DrawRoundRect(draw::colour(theme::kDim), box, 3.0f, 1.0f);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float top = y + 6.0f + float(i) * lh;
        drawText(g, style, lines[i].c_str(), IRECT(x + 6.0f, top, box.R, top + lh));
    }
}

} // namespace cpn
