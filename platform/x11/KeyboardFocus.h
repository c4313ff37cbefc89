#pragma once

#include <X11/Xlib.h>

namespace cpn::x11 {

// The keyboard focus of an embedded window. Under a window manager the host's toplevel has the focus
// and acts on keys before it hands them on, so the window takes the focus itself when it is clicked, as
// embedded windows do on X11.

// Gives `window` the focus for a button's press or release at `time`. The event's own time stamp means a
// later focus change by the user or the window manager is not undone. Taken at the release too: a
// window manager focuses the host's toplevel for the same press, and the host's toolkit then sets its
// focus with the press's time stamp, after the window took it. Nothing when the window is not viewable
// (the server would refuse it). The focus reverts to the parent when the window goes.
void takeFocus(Display* display, Window window, Time time);

// Before `window` closes: the focus goes to `host` when `window` still has it and `host` is viewable
// (given, not fallen back to, it can fall back again when `host` goes); focus that went elsewhere
// stays there.
void giveFocusBack(Display* display, Window window, Window host, Time time);

} // namespace cpn::x11
