/*
 * Paints the footer's two icon buttons and its logos, with the word "by" between them, at places
 * taken from the layout. The logo bitmaps belong to the caller's FooterLogos and are filled in
 * during painting, so they are loaded once if the caller keeps them.
 */
#include "editor/drawing/DrawStyles.h"
#include "editor/drawing/DrawText.h"
#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/Icons.h"
#include "logo/LogoPng.h"

#include <utility>

using namespace iplug::igraphics;

namespace cpn {

namespace {

template <size_t N>
void drawLogo(IGraphics& g, IBitmap& bitmap, const char* name, const unsigned char (&png)[N], const IRECT& r)
{
    // An invalid bitmap means not loaded yet or failed; both lead to a load here, so a failure is
    // retried at the next paint.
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
    for (const auto& [item, icon] : {std::pair{PatternItem::Options, icons::Icon::Gear},
                                     std::pair{PatternItem::Manual, icons::Icon::Help}})
        draw::iconButton(g, draw::placed(layout.patternItem(item), view), icon, pressed == patternItemButtonId(item));
    drawLogo(g, logos.product, "Clatterpine-logo.png", logo::kPng, draw::placed(layout.logo(), view));
    drawText(g, draw::style(13.2f, theme::kDim), "by", draw::placed(layout.byLabel(), view));
    drawLogo(g, logos.maker, "Quenmarsh.png", logo::kQnmPng, draw::placed(layout.qnm(), view));
}

} // namespace cpn
