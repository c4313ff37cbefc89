#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

#include "pluginterfaces/base/ftypes.h"

namespace iplug {

// A key the host hands to the editor view (IPlugView::onKeyDown and onKeyUp) as the kit's key press: the
// host's virtual key, or else the character, as a Windows-style virtual-key code, the character as UTF-8
// text, and the host's modifier flags (its command key is the kit's command flag).
igraphics::IKeyPress keyPressOfHostKey(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers);

} // namespace iplug
