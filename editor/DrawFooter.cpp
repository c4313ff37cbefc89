/*
 * Paints the footer: two icon buttons, then the product logo, the word "by" and the maker's logo,
 * each at a place taken from the layout and moved into the view by draw::placed. The bitmaps live
 * in the caller's FooterLogos, so a caller that keeps that object between paints loads each PNG
 * once.
 */
#include "editor/DrawStyles.h"
#include "editor/DrawText.h"
#include "editor/EditorDrawing.h"
#include "editor/Icons.h"
#include "logo/LogoPng.h"

using namespace iplug::igraphics;

namespace cpn {

namespace {

using draw::colour;

void footerButton(IGraphics& g, const GridLayout& layout, const SurfaceView& view, int pressed, PatternItem item,
                  icons::Icon icon)
{
    const IRECT r = draw::placed(layout.patternItem(item), view);
    const bool p = pressed == patternItemButtonId(item);
    const IColor fill = colour(draw::pressedOr(draw::kButton, p));
    g.FillRect(fill, r);
    icons::draw(g, icon, draw::pressedShift(r, p), colour(draw::kText), fill);
}

template <size_t N>
void drawLogo(IGraphics& g, IBitmap& bitmap, const char* name, const unsigned char (&png)[N], const IRECT& r)
{
    // Loading waits until a paint, when there is a graphics context to load with. A bitmap still
    // invalid afterwards is not drawn, and the next call tries the load again.
    if (!bitmap.IsValid())
        bitmap = g.LoadBitmap(name, png, int(N), 1, false, 1);
    if (bitmap.IsValid())
        g.DrawFittedBitmap(bitmap, r);
}

} // namespace

void drawFooter(IGraphics& g, const Editor& editor, const GridLayout& layout, const SurfaceView& view,
                FooterLogos& logos)
{
    const int pressed = editor.shownPressedButton();
    footerButton(g, layout, view, pressed, PatternItem::Options, icons::Icon::Gear);
    footerButton(g, layout, view, pressed, PatternItem::Manual, icons::Icon::Help);
    drawLogo(g, logos.product, "Clatterpine-logo.png", logo::kPng, draw::placed(layout.logo(), view));
    drawText(g, draw::style(13.2f, draw::kDim), "by", draw::placed(layout.byLabel(), view));
    drawLogo(g, logos.maker, "Quenmarsh.png", logo::kQnmPng, draw::placed(layout.qnm(), view));
}

} // namespace cpn
