/*
 * Stops a null or empty string before DoDrawText, so callers need no check.
 */
#include "editor/drawing/DrawText.h"

namespace cpn {

void drawText(iplug::igraphics::IGraphics& g, const iplug::igraphics::IText& style, const char* text,
              const iplug::igraphics::IRECT& bounds)
{
    if (!text || !*text)
        return;
    g.DoDrawText(style, text, bounds);
}

} // namespace cpn
