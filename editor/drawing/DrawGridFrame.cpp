/*
 * Paints what surrounds the hits: the length mark at the end of a lane, the page buttons and the
 * outline round the hit under the cursor. The outline takes its shape from hitStartAt and
 * capsuleOf, which drawHits uses too, so it fits the capsule painted there.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "model/LaneTiming.h"
#include "model/ShownPattern.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace iplug::igraphics;

namespace cpn {

namespace {


void drawLengthPill(IGraphics& g, const IRECT& handle, const IRECT& label, int len)
{
    const float hw = handle.W();
    // The right-hand margin is 5 for a handle at least 1 wide and shrinks with narrower ones: a
    // width of 0.5 gives 2.5.
    const float e = 5.0f * hw / std::max(1.0f, hw);
    const IRECT pill(handle.L + 1.0f, handle.T + 1.0f, label.R - e, handle.B - 1.0f);
    const float r = std::min(pill.H() / 2.0f, 5.0f);
    g.FillRoundRect(draw::colour(theme::kStripField), pill, 0.0f, r, r, 0.0f);
    // About one grip line for each 6 units of height, but at least 4: a height of 36 gives 6, and
    // 20 rounds to 3 and is raised to 4.
    int n = int(std::lround(handle.H() / 6.0f));
    if (n < 5)
        n = 4;
    const float spacing = pill.H() / float(n + 1);
    const float q = ((handle.R - 1.0f) - (handle.L + 1.0f)) / 4.0f;
    for (int k = 1; k <= n; ++k) {
        const float y = handle.T + 1.0f + float(k) * spacing;
        g.DrawLine(draw::colour(theme::kGrip), handle.L + 1.0f + q, y, handle.R - 1.0f - q, y, 2.0f);
    }
    drawText(g, draw::label(), std::to_string(len).c_str(), IRECT(label.L, label.T, label.R - e, label.B));
}

} // namespace

void drawLengthMark(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view, int lane)
{
    const PatternLane* pl = shownLane(editor.document.project, lane);
    if (!pl)
        return;
    const int len = effectiveLength(*pl);
    const Rect handle = layout.lengthHandle(lane, len);
    const IRECT label = draw::placed(layout.lengthLabel(lane, len), view);
    // Without a handle of any width there is nothing to draw a pill on, so the bare number stands
    // in.
    if (handle.width <= 0.0f)
        drawText(g, draw::style(17.0f, theme::kDim, EAlign::Far), std::to_string(len).c_str(), label);
    else
        drawLengthPill(g, draw::placed(handle, view), label, len);
}

void drawPageButtons(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    const int pressed = editor.shownPressedButton();
    for (int i = 0; i < kMaxPages; ++i) {
        const bool shown = i == layout.page;
        const bool isPressed = pressed == pageButtonId(i);
        const IRECT r = draw::placed(layout.pageButton(i), view);
        g.FillRect(draw::colour(draw::pressedOr(shown ? theme::kShownPage : theme::kButton, isPressed)), r);
        // Pages past layout.pages keep their button but get dim text.
        const theme::Rgb text = shown ? theme::kDarkInk : i < layout.pages ? theme::kText : theme::kDim;
        const std::string label = std::to_string(i * kStepsPerPage + 1) + "-" + std::to_string((i + 1) * kStepsPerPage);
        drawText(g, draw::style(17.0f, text), label.c_str(), draw::pressedShift(r, isPressed));
    }
}

void drawCursorOutline(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    const PatternLane* pl = shownLane(editor.document.project, editor.cursorLane);
    if (!pl || editor.cursorLane >= layout.lanes || editor.cursorStep / kStepsPerPage != layout.page)
        return;
    const int len = effectiveLength(*pl);
    const int pageStart = kStepsPerPage * layout.page;
    const int a = hitStartAt(*pl, editor.cursorStep);
    const int first = std::max(pageStart, a);
    // The hit is cut to the page and the lane's length. With 16 steps to a page, a hit at 14
    // spanning 4 is outlined on page 1 from 16 to 18. A cursor past the lane's end gives an empty
    // range.
    const int end = std::min({pageStart + kStepsPerPage, len, a + pl->spanOf(a)});
    if (end <= first)
        return;
    const IRECT body = capsuleOf(layout, view, editor.cursorLane, first, end - first,
                                 pl->steps[size_t(std::clamp(a, 0, kMaxSteps - 1))], nullptr);
    // The outline lies 0.75 outside the body, so its radius grows by the same amount to stay
    // parallel.
    const float radius = std::min(std::min(body.W(), body.H()) / 2.0f, 10.0f) + 0.75f;
    g.DrawRoundRect(draw::colour(theme::kWhite), body.GetPadded(0.75f), radius, 1.5f);
}

} // namespace cpn
