#pragma once

#include <X11/Xlib.h>

namespace cpn::x11 {

// While alive, X errors of one connection are counted instead of reaching Xlib's default handler,
// which would end the host's process (a window another program owns may vanish at any time).
// Errors of other connections go on to the handler that was installed before. Main thread only.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far, then tells whether any of it failed.
    bool failedSoFar();

private:
    static int onError(Display* display, XErrorEvent* error);

    Display* display;
    int errors = 0;
    XErrorHandler previousHandler;
    XErrorTrap* previousTrap;
};

} // namespace cpn::x11
