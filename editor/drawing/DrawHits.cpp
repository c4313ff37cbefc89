/*
 * Paints one lane's steps on the shown page as capsules. drawHits walks the hit starts, capsuleOf
 * turns each into a body and ribbon, and drawOnStep paints the ribbon of a step that is on.
 * hitStartAt and capsuleOf are also used for the cursor outline.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/HitColours.h"
#include "model/LaneTiming.h"
#include "model/ShownPattern.h"

#include <algorithm>

using namespace iplug::igraphics;

namespace cpn {

namespace {


IRECT windowRect(const Rect& r, const SurfaceView& view)
{
    return draw::placed(r, view);
}

void drawOnStep(IGraphics& g, const RibbonGeometry& ribbon, const IRECT& body, float radius, const HitColours& c,
                const SurfaceView& view)
{
    // The whole body goes down first; each bar then repaints the same rounded shape through a
    // clip, so bars at the ends keep the body's corners.
    g.FillRoundRect(draw::colour(c.body), body, radius);
    for (int k = 0; k < ribbon.count; ++k) {
        const Rect& bar = ribbon.bars[size_t(k)];
        if (!(bar.height > 0.0f))
            continue;
        g.PathClipRegion(windowRect(bar, view));
        g.FillRoundRect(draw::colour(c.bar), body, radius);
        g.PathClipRegion();
    }
    for (int k = 1; k < ribbon.count; ++k) {
        // Separators are bare x positions that never pass through draw::placed, so the view's
        // offset is added here.
        const float x = ribbon.separators[size_t(k)] + view.left;
        g.FillRect(draw::colour(theme::kBlack), IRECT(x - 0.5f, body.T, x + 0.5f, body.B));
    }
}

} // namespace

// Walks back over covered steps: with a hit at 5 spanning 3, step 7 gives 5. A step at or past the
// effective length is returned unchanged.
int hitStartAt(const PatternLane& lane, int step)
{
    const int len = effectiveLength(lane);
    int a = step;
    while (a > 0 && a < len && lane.covered(a))
        --a;
    return a;
}

IRECT capsuleOf(const GridLayout& layout, const SurfaceView& view, int lane, int step, int span, const Step& s,
                RibbonGeometry* out)
{
    const RibbonGeometry ribbon = ribbonOf(layout.capsuleBox(lane, step, span), span, s, kHitRibbon);
    if (out)
        *out = ribbon;
    return windowRect(ribbon.body, view);
}

void drawHits(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view, int lane,
              int playStep)
{
    const PatternLane* pl = shownLane(editor.document.project, lane);
    if (!pl)
        return;
    const int len = effectiveLength(*pl);
    const int pageStart = kStepsPerPage * layout.page;
    const int end = std::min(pageStart + kStepsPerPage, len);
    // The cursor lane's limit of 10 matches the cap in drawCursorOutline.
    const float radiusLimit = lane == editor.cursorLane ? 10.0f : 6.0f;
    const theme::Rgb laneColour = theme::laneColour(lane);
    // Starting at the hit that covers the page's first step keeps a hit begun on the previous page
    // visible.
    for (int s = hitStartAt(*pl, pageStart); s < end; ++s) {
        if (pl->covered(s))
            continue;
        const int span = pl->spanOf(s);
        const int first = std::max(pageStart, s);
        const int last = std::min(s + span, end);
        if (last <= first)
            continue;
        const Step& step = pl->steps[size_t(s)];
        RibbonGeometry ribbon;
        const IRECT body = capsuleOf(layout, view, lane, first, last - first, step, &ribbon);
        const float radius = std::min(std::min(body.W(), body.H()) / 2.0f, radiusLimit);
        // Tested against the full span, not the part on this page, so the visible remainder lights
        // up as well.
        const bool playing = s <= playStep && playStep < s + span;
        if (step.on != 1)
            g.FillRoundRect(draw::colour(playing ? theme::kEmptyPlaying : theme::kEmptyCell), body, radius);
        else
            drawOnStep(g, ribbon, body, radius, hitColours(laneColour, ribbon.opacity, playing), view);
    }
}

} // namespace cpn
