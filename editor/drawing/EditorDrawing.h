#pragma once

#include "editor/drawing/SurfaceView.h"
#include "editor/logic/Editor.h"
#include "editor/logic/GridLayout.h"
#include "editor/logic/Ribbon.h"
#include "platform/igraphics/IGraphics.h"

namespace cpn {

// The editor's drawing, routine by routine, over the editor's state and the layout it built for the
// control's size. drawEditor calls them in their order; each draws over what came before.

// The ribbon metrics of every hit and of the cursor's outline.
inline constexpr RibbonMetrics kHitRibbon{0.896f, 1.0f, 0.3f};

// The first step of the hit that covers a step (the step itself when no earlier hit covers it). A lane
// row is drawn from the start of the hit that covers the page's first step, however long it is.
int hitStartAt(const PatternLane& lane, int step);

// The drawn body of a hit in window coordinates; out, when given, takes the whole ribbon.
iplug::igraphics::IRECT capsuleOf(const GridLayout& layout, const SurfaceView& view, int lane, int step, int span,
                                  const Step& s, RibbonGeometry* out);

// Lane row `lane` of the shown pattern; playStep is its playing step or -1.
void drawHits(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
              const SurfaceView& view, int lane, int playStep);
// The cursor lane's slider panel, then the preview.
void drawSliders(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                 const SurfaceView& view);
// A large faint copy of the slider cell under the pointer or being dragged, or nothing.
void drawPreview(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                 const SurfaceView& view);

// Length pills and numbers of one lane row, the page buttons and the outline of the cursor's hit.
void drawLengthMark(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                    const SurfaceView& view, int lane);
void drawPageButtons(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                     const SurfaceView& view);
void drawCursorOutline(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                       const SurfaceView& view);

// The lane strip, then the bar, kit and transport buttons.
void drawStrip(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
               const SurfaceView& view);
void drawLaneRow(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                 const SurfaceView& view, int lane);
void drawBar(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
             const SurfaceView& view);

void drawKeyboard(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                  const SurfaceView& view);
// Loads the logos into `logos` when they are empty; a logo that fails to load is left out and tried again.
void drawFooter(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                const SurfaceView& view, FooterLogos& logos);
void drawOptions(iplug::igraphics::IGraphics& g, const Editor& editor, const GridLayout& layout,
                 const SurfaceView& view);
void drawTooltip(iplug::igraphics::IGraphics& g, const SurfaceView& view);

// The whole editor in one pass, from the layout for the control's size.
void drawEditor(iplug::igraphics::IGraphics& g, const Editor& editor, const SurfaceView& view, FooterLogos& logos);

} // namespace cpn
