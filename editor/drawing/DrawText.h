#pragma once

#include "platform/igraphics/IGraphics.h"

namespace cpn {

// The editor's one way to draw text: nothing for a null or empty text, else the kit's DoDrawText.
void drawText(iplug::igraphics::IGraphics& g, const iplug::igraphics::IText& style, const char* text,
              const iplug::igraphics::IRECT& bounds);

} // namespace cpn
