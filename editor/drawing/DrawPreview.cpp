/*
 * Paints the enlarged view of the slider that draw::sliderSubject reports, in the space left of
 * the slider labels. Velocity gets a box with one bar per repeat and a large number; other sliders
 * get a big knob. Nothing is drawn without a subject, a lane or enough room.
 */
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/KnobPainter.h"
#include "editor/drawing/SliderPanelDrawing.h"
#include "model/LaneTiming.h"
#include "model/ShownPattern.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace iplug::igraphics;

namespace cpn {

namespace {

constexpr float kInset = 24.0f;
// Both the width of a number's box under a bar and the least distance between two marked bars.
constexpr float kMarkWidth = 20.16f;

float widestLabel(IGraphics& g)
{
    const IText style = draw::sliderLabelStyle();
    float wl = 0.0f;
    for (const char* label : draw::kSliderRowLabels) {
        IRECT bounds;
        wl = std::max(wl, g.MeasureText(style, label, bounds));
    }
    return wl;
}

void faintBar(IGraphics& g, float x, float w, float bottom, float h)
{
    // The radius never exceeds the bar's height, so very low bars keep a proper shape.
    const float r = std::min(h, 6.0f);
    g.FillRoundRect(draw::colour(theme::kPreviewBars), IRECT(x, bottom - h, x + w, bottom), r, r, 0.0f, 0.0f);
}

} // namespace

// Bars 0, q, 2q, ... and the last carry their velocity, but never two numbers closer than a mark apart
// at the end.
std::vector<bool> draw::previewMarks(int n, float pitch)
{
    if (n <= 0)
        return {};
    // The stride is the number of bars one number needs: a pitch of 8 gives 2.52, hence 3. The
    // floor of 1 keeps a tiny or negative pitch from breaking the division.
    int q = int(std::ceil(kMarkWidth / std::max(1.0f, pitch)));
    if (q < 2)
        q = 1;
    std::vector<bool> marked(size_t(n), false);
    for (int i = 0; i < n; i += q)
        marked[size_t(i)] = true;
    marked[size_t(n - 1)] = true;
    // Just the mark nearest the last bar can be too close. With 8 bars at pitch 8 the marks are 0,
    // 3, 6 and 7; 6 is 8 away from 7 and is dropped, leaving 0, 3 and 7. Bar 0 is never dropped.
    for (int i = n - 2; i >= 1; --i)
        if (marked[size_t(i)]) {
            if (float(n - 1 - i) * pitch < kMarkWidth)
                marked[size_t(i)] = false;
            break;
        }
    return marked;
}

namespace {

void drawVelocityPreview(IGraphics& g, const IRECT& box, const Step& s, int v)
{
    const float bw = box.W(), bh = box.H();
    g.FillRoundRect(draw::colour(theme::kPreviewBox), box, 6.0f);
    const float y = box.B - 0.19f * bh;
    const float sz = std::min(bw, bh) / 0.96f * 0.27f;
    const IRECT numberBox(box.L - kInset, y - sz, box.R + kInset, y + sz);
    const std::string main = std::to_string(v);
    if (s.repeats < 2) {
        const float h = float(v) * bh / 127.0f;
        if (h > 0.0f)
            faintBar(g, box.L, bw, box.B, h);
        drawText(g, IText(sz, draw::colour(theme::kPreviewFaintNumber), "Arial"), main.c_str(), numberBox);
        return;
    }
    const int n = s.repeats;
    // Gaps of 3 lie between the bars: a box 77 wide with 4 repeats has bars of 17 at a pitch of
    // 20, and the last ends at exactly 77.
    const float bwn = (bw - 3.0f * float(n - 1)) / float(n);
    const float pitch = bwn + 3.0f;
    const std::vector<bool> marked = draw::previewMarks(n, pitch);
    const IText small(12.0f, draw::colour(theme::kPreviewFaintNumber), "Arial", EAlign::Center, EVAlign::Top);
    for (int i = 0; i < n; ++i) {
        const float x = box.L + float(i) * pitch;
        const int level = repeatVelocity(s, i);
        const float h = float(level) * bh / 127.0f;
        if (h > 0.0f)
            faintBar(g, x, bwn, box.B, h);
        if (marked[size_t(i)]) {
            const float mid = x + bwn / 2.0f;
            drawText(g, small, std::to_string(level).c_str(),
                     IRECT(mid - kMarkWidth / 2.0f, box.B + 3.0f, mid + kMarkWidth / 2.0f, box.B + 27.0f));
        }
    }
    // The main number comes last so that the bars do not hide it.
    drawText(g, IText(sz, draw::colour(theme::kText), "Arial"), main.c_str(), numberBox);
}

} // namespace

void drawPreview(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    draw::SliderSubject subject;
    if (!draw::sliderSubject(editor, view, subject))
        return;
    const PatternLane* lane = shownLane(editor.document.project, editor.cursorLane);
    if (!lane)
        return;
    const Step& s = lane->steps[size_t(std::clamp(subject.step, 0, kMaxSteps - 1))];

    const float wl = widestLabel(g);
    // The width leaves one inset on the left and one before the widest label, whose column ends 8
    // short of the grid: gridX 300 and a label of 60 give 184.
    const Rect area{kInset, layout.panelTop + kInset, layout.gridX - 8.0f - wl - 2.0f * kInset,
                    layout.panelHeight - 2.0f * kInset};
    if (area.width < 8.0f || area.height < 8.0f)
        return;
    const IRECT box = draw::placed(area, view);
    if (subject.slider == Slider::Velocity) {
        drawVelocityPreview(g, box, s, editor.zoneValue(subject.step, draw::velocityMode(s, subject.zone)));
        return;
    }
    const int number = draw::knobNumber(s, subject.slider);
    drawKnobSized(g, box.MW(), box.MH(), std::min(box.W(), box.H()), knobFraction(subject.slider, number), number,
                  0.27f);
}

} // namespace cpn
