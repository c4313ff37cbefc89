#pragma once

#include "platform/igraphics/IGraphics.h"

namespace cpn::icons {

enum class Icon {
    Copy,
    Paste,
    ChevronLeft,
    ChevronRight,
    Trash,
    Dice,
    Play,
    Record,
    Hand,
    Folder,
    Disk,
    Gear,
    Help,
    Span,
};

inline constexpr int kIconCount = 14;

// Draws the icon in colour in a square of 0.78 times the rectangle's shorter side, centred on it. Only the
// front of Copy is filled with background, to hide the back sheet; nothing else is drawn behind the icon.
void draw(iplug::igraphics::IGraphics& g, Icon icon, const iplug::igraphics::IRECT& rect,
          const iplug::igraphics::IColor& colour, const iplug::igraphics::IColor& background);

} // namespace cpn::icons
