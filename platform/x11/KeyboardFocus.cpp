/*
 * Moves the keyboard focus between an embedded window and its host, asking the server first
 * whether the target is viewable.
 */
#include "platform/x11/KeyboardFocus.h"

namespace cpn::x11 {

namespace {

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // The answer can be out of date by the time the focus request arrives, so callers keep an
    // error trap around these functions.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool hasFocus(Display* display, Window window)
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus == window;
}

} // namespace

void takeFocus(Display* display, Window window, Time time)
{
    if (!viewable(display, window))
        return;
    XSetInputFocus(display, window, RevertToParent, time);
    XFlush(display);
}

void giveFocusBack(Display* display, Window window, Window host, Time time)
{
    if (!hasFocus(display, window) || !viewable(display, host))
        return;
    XSetInputFocus(display, host, RevertToParent, time);
    XFlush(display);
}

} // namespace cpn::x11
