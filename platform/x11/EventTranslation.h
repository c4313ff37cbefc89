#pragma once

#include "platform/x11/WindowEvent.h"

#include <X11/Xlib.h>

namespace cpn::x11 {

// What translation remembers between events.
struct TranslationState {
    int width = 0;
    int height = 0;
};

// The window event for an X event of the window, or false for events the window does not report
// (a configure that changed no size, a wheel button's release, crossings into or out of an inferior).
bool translateEvent(const XEvent& event, TranslationState& state, WindowEvent& out);

} // namespace cpn::x11
