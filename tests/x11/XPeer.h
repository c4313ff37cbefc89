#pragma once

#include "platform/x11/ChildWindow.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <vector>

namespace cpn::testing_support {

// Another X client in the test: it plays the host (a top-level window to embed into), presses keys and
// buttons through XTest as a user would, and reads back what the server holds.
class XPeer {
public:
    XPeer();
    ~XPeer();
    XPeer(const XPeer&) = delete;
    XPeer& operator=(const XPeer&) = delete;

    // A mapped top-level window at x, y, selecting `eventMask` on this connection.
    Window makeWindow(int x, int y, int width, int height, long eventMask = NoEventMask);

    void movePointer(Window window, int x, int y);
    void button(unsigned xButton, bool down);
    void click(Window window, int x, int y, unsigned xButton = Button1);
    void key(unsigned long keysym, bool down);
    void tap(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});

    bool exists(Window window);
    Window focus();
    Window parentOf(Window window);
    uint32_t pixel(Window window, int x, int y);

    // Dispatches the child window and this connection until `done` holds or two seconds have passed.
    bool pumpUntil(x11::ChildWindow& window, const std::function<void(const x11::WindowEvent&)>& onEvent,
                   const std::function<bool()>& done);

    // This connection's own waiting events, for the test to look at (keyboard mapping notices left out).
    std::vector<XEvent> takeEvents();

    Display* display;
};

} // namespace cpn::testing_support
