/*
 * Paints the editor's parts in a fixed order from one layout computed for the view's size. Later
 * calls cover earlier ones, so the options panel comes after the grid, keyboard and footer, and
 * the tooltip comes last.
 */
#include "editor/drawing/EditorDrawing.h"

namespace cpn {

void drawEditor(iplug::igraphics::IGraphics& g, const Editor& editor, const SurfaceView& view, FooterLogos& logos)
{
    const GridLayout layout = editor.layout(view.width, view.height);
    for (int i = 0; i < layout.lanes; ++i) {
        drawHits(g, editor, layout, view, i, view.playingStep(i));
        drawLengthMark(g, editor, layout, view, i);
    }
    drawPageButtons(g, editor, layout, view);
    drawCursorOutline(g, editor, layout, view);
    drawSliders(g, editor, layout, view);
    drawStrip(g, editor, layout, view);
    drawKeyboard(g, editor, layout, view);
    drawFooter(g, editor, layout, view, logos);
    drawOptions(g, editor, layout, view);
    drawTooltip(g, view);
}

} // namespace cpn
