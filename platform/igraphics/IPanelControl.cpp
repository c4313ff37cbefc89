/*
 * Paints the panel by filling its whole rectangle with one colour.
 */
#include "platform/igraphics/IPanelControl.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

void IPanelControl::Draw(IGraphics& g)
{
    g.FillRect(mColour, GetRECT());
}

} // namespace iplug::igraphics
