/*
 * Paints the four slider rows for the cursor lane on the shown page, then the preview. Row 0 shows
 * velocity as bars through drawVelocityCell; the others show knobs. The hovered column and zone
 * are found once beforehand, because they change which number a velocity cell displays.
 */
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/KnobPainter.h"
#include "editor/drawing/SliderPanelDrawing.h"
#include "model/LaneTiming.h"
#include "model/ShownPattern.h"

#include <algorithm>
#include <string>

using namespace iplug::igraphics;

namespace cpn {

namespace {

using draw::colour;

void drawVelocityCell(IGraphics& g, const Editor& editor, const IRECT& cell, const Step& s, int step,
                      float columnWidth, int hoverColumn, int zone)
{
    const float h = cell.H();
    const float w = columnWidth * 0.896f;
    const float left = cell.MW() - w / 2.0f;
    const IColor c = colour(s.on == 1 ? theme::kValue : theme::kOffVelocity);
    if (s.repeats < 2) {
        // Velocity 127 fills the cell; 64 in a cell 100 high gives about 50.
        const float bh = float(s.velocity) * h / 127.0f;
        const float r = std::min(bh, 3.0f);
        g.FillRoundRect(c, IRECT(left, cell.B - bh, left + w, cell.B), r, r, 0.0f, 0.0f);
    } else {
        const int n = s.repeats;
        // Repeats share the width with gaps of 1: a width of 43 and 4 repeats give bars of 10,
        // starting at 0, 11, 22 and 33.
        const float bw = (w - float(n - 1)) / float(n);
        for (int i = 0; i < n; ++i) {
            const float bh = float(repeatVelocity(s, i)) * h / 127.0f;
            if (!(bh > 0.0f))
                continue;
            const float x = left + float(i) * (bw + 1.0f);
            const float r = std::min(bh, 1.5f);
            g.FillRoundRect(c, IRECT(x, cell.B - bh, x + bw, cell.B), r, r, 0.0f, 0.0f);
        }
    }
    const float y = cell.B - 0.19f * h;
    // The hovered zone counts for its own column alone; other cells pass -1.
    const int mode = draw::velocityMode(s, step == hoverColumn ? zone : -1);
    const std::string number = std::to_string(editor.zoneValue(step, mode));
    drawText(g, draw::style(12.0f, theme::kWhite), number.c_str(), IRECT(cell.L, y - 12.0f, cell.R, y + 12.0f));
}

} // namespace

void drawSliders(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    const IText labelStyle = draw::sliderLabelStyle();
    // The labels are drawn before the lane is looked up, so they stay when there is no cursor
    // lane.
    for (int r = 0; r < 4; ++r) {
        const Rect row = layout.sliderRow(r);
        const Rect box{layout.gridX - 84.0f, row.y, 76.0f, row.height};
        drawText(g, labelStyle, draw::kSliderRowLabels[r], draw::placed(box, view));
    }

    int hoverColumn = -1;
    int zone = -1;
    draw::SliderSubject subject;
    // Hovering another slider leaves both values at -1, so the velocity numbers do not react to
    // it.
    if (draw::sliderSubject(editor, view, subject) && subject.slider == Slider::Velocity) {
        hoverColumn = subject.step;
        zone = subject.zone;
    }

    const PatternLane* lane = shownLane(editor.document.project, editor.cursorLane);
    if (!lane)
        return;
    const int pageStart = kStepsPerPage * layout.page;
    const int end = std::min(pageStart + kStepsPerPage, effectiveLength(*lane));
    for (int r = 0; r < 4; ++r)
        for (int k = pageStart; k < end; ++k) {
            // A covered step belongs to the hit before it and has no controls of its own.
            if (lane->covered(k))
                continue;
            const Step& s = lane->steps[size_t(std::clamp(k, 0, kMaxSteps - 1))];
            // Cells are counted from the page's start: with 16 steps to a page, step 18 on page 1
            // is column 2.
            const IRECT cell = draw::placed(layout.sliderCell(r, k - pageStart), view);
            if (r == 0) {
                drawVelocityCell(g, editor, cell, s, k, layout.columnWidth, hoverColumn, zone);
                continue;
            }
            // Rows 1 to 3 are cast straight to Slider, so they stand for Probability, Ratchet and
            // Stretch; reordering the enum or the row labels would pair them wrongly.
            const int number = draw::knobNumber(s, Slider(r));
            drawKnob(g, cell, knobFraction(Slider(r), number), s.on == 1, number);
        }
    drawPreview(g, editor, layout, view);
}

} // namespace cpn
