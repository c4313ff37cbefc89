/*
 * Paints the options panel while it is open: background, titles, close box, then one row for each
 * field that applies. Field data comes from optionFieldInfo, places from the layout and the shown
 * values from editor.optionText, so this code holds no option values itself.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/logic/OptionFields.h"

#include <string>

using namespace iplug::igraphics;

namespace cpn {

namespace {

using draw::colour;

// The field whose row sets the height of the dash drawn at the end of drawOptions.
constexpr int kRangeLowField = 1;

void drawOptionRow(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view,
                   const OptionField& info, int pressed)
{
    // A field may have no label, in which case its value box is drawn alone.
    if (info.label)
        drawText(g, draw::style(17.0f, theme::kText, EAlign::Near), info.label,
                 draw::placed(layout.optionsLabel(info.id), view));
    const IRECT field = draw::placed(layout.optionsField(info.id), view);
    const bool p = pressed == optionButtonId(info.id);
    // Numeric fields get the strip colour and the others the button colour.
    g.FillRect(colour(draw::pressedOr(info.numeric ? theme::kStripField : theme::kButton, p)), field);
    drawText(g, draw::label(), editor.optionText(info.id).c_str(), draw::pressedShift(field, p));
}

} // namespace

void drawOptions(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view)
{
    if (!editor.optionsOpen)
        return;
    const IRECT panel = draw::placed(layout.optionsPanel(), view);
    g.FillRoundRect(colour(theme::kOptionsPanel), panel, 6.0f);
    g.DrawRoundRect(colour(theme::kButton), panel, 6.0f, 1.5f);
    const IText title = draw::style(20.0f, theme::kText, EAlign::Near, "Arial Bold");
    drawText(g, title, "Options", IRECT(panel.L + 16.0f, panel.T + 6.0f, panel.R, panel.T + 30.0f));
    const IRECT close = draw::placed(layout.optionsClose(), view);
    g.FillRect(colour(theme::kButton), close);
    drawText(g, draw::label(), "X", close);
    drawText(g, title, "Global settings", IRECT(panel.L + 326.0f, panel.T + 6.0f, panel.L + 480.0f, panel.T + 30.0f));

    const int pressed = editor.shownPressedButton();
    for (int j = 0; j < kOptionFieldCount; ++j) {
        const OptionField& info = optionFieldInfo(j);
        // Rows are placed by field id, so skipping one needs no running position here.
        if (info.reaperOnly && !editor.reaperAttached)
            continue;
        drawOptionRow(g, editor, layout, view, info, pressed);
    }
    // The dash takes its vertical extent from the field but its horizontal one from the panel, at
    // 204 to 224 from the left edge; moving the field sideways means changing these numbers too.
    const IRECT low = draw::placed(layout.optionsField(kRangeLowField), view);
    drawText(g, draw::label(), "-", IRECT(panel.L + 204.0f, low.T, panel.L + 224.0f, low.B));
    drawText(g, draw::style(12.0f, theme::kMakerText, EAlign::Far, "Arial", EVAlign::Bottom), "v2.0.9",
             IRECT(panel.L, panel.T, panel.R - 8.0f, panel.B - 5.0f));
}

} // namespace cpn
