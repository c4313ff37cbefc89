/*
 * Keeps the living traps as a stack linked through previousTrap, since Xlib has one error handler
 * for the whole process and passes it no user data. Traps must therefore end in the reverse order
 * of their making.
 */
#include "platform/x11/XErrorTrap.h"

namespace cpn::x11 {

namespace {

XErrorTrap* gInnermost = nullptr;

} // namespace

XErrorTrap::XErrorTrap(Display* display)
    : display(display), previousHandler(XSetErrorHandler(&XErrorTrap::onError)), previousTrap(gInnermost)
{
    gInnermost = this;
}

XErrorTrap::~XErrorTrap()
{
    // Errors arrive late; without this round trip those of the trap's last requests would reach
    // the previous handler.
    XSync(display, False);
    gInnermost = previousTrap;
    XSetErrorHandler(previousHandler);
}

bool XErrorTrap::failedSoFar()
{
    XSync(display, False);
    return errors > 0;
}

int XErrorTrap::onError(Display* display, XErrorEvent* error)
{
    for (XErrorTrap* trap = gInnermost; trap; trap = trap->previousTrap) {
        if (trap->display == display) {
            ++trap->errors;
            return 0;
        }
    }
    // Inner traps saved onError itself as their previous handler, so calling theirs would recurse
    // without end; the outermost holds the foreign one.
    XErrorTrap* outermost = gInnermost;
    while (outermost && outermost->previousTrap)
        outermost = outermost->previousTrap;
    return outermost && outermost->previousHandler ? outermost->previousHandler(display, error) : 0;
}

} // namespace cpn::x11
