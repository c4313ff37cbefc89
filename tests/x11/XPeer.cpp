/*
 * Acts as the other X client in the tests: it owns host windows, fakes the mouse and keyboard
 * through XTest, and asks the server about windows, focus and pixels. Input calls end with XSync,
 * so the server has processed them on return and another connection can see their effect.
 * pumpUntil ties this peer to the window under test by serving that window's connection until a
 * condition holds.
 */
#include <gtest/gtest.h>

#include "tests/x11/XPeer.h"

#include "platform/x11/XErrorTrap.h"

#include <X11/extensions/XTest.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdlib>

namespace cpn::testing_support {

XPeer::XPeer() : display(XOpenDisplay(nullptr))
{
    // A failed expectation does not stop the constructor, so display may stay null; the destructor
    // checks for that.
    EXPECT_NE(nullptr, display) << "no display " << (getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
}

XPeer::~XPeer()
{
    if (display)
        XCloseDisplay(display);
}

Window XPeer::makeWindow(int x, int y, int width, int height, long eventMask)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, unsigned(width),
                                              unsigned(height), 0, 0, 0);
    // Selected before mapping, so that no event caused by the mapping is missed.
    XSelectInput(display, window, eventMask);
    XMapWindow(display, window);
    // After this the window exists on the server, and another connection can use its id at once.
    XSync(display, False);
    return window;
}

void XPeer::movePointer(Window window, int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = None;
    // XTest moves the pointer in root coordinates. For a window at 600, 100 the point 50, 50
    // becomes 650, 150.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void XPeer::button(unsigned xButton, bool down)
{
    XTestFakeButtonEvent(display, xButton, down, CurrentTime);
    XSync(display, False);
}

void XPeer::click(Window window, int x, int y, unsigned xButton)
{
    movePointer(window, x, y);
    button(xButton, true);
    button(xButton, false);
}

void XPeer::key(unsigned long keysym, bool down)
{
    // The keycode names a physical key without its modifiers: for a shifted character the caller
    // has to hold Shift as well, as tap does.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down, CurrentTime);
    XSync(display, False);
}

void XPeer::tap(unsigned long keysym, const std::vector<unsigned long>& modifiers)
{
    for (const unsigned long modifier : modifiers)
        key(modifier, true);
    key(keysym, true);
    key(keysym, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        key(*it, false);
}

bool XPeer::exists(Window window)
{
    // Asking about a destroyed window raises an X error, which would end the process without the
    // trap.
    x11::XErrorTrap trap(display);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, window, &attributes);
    return found && !trap.failedSoFar();
}

Window XPeer::focus()
{
    Window window = None;
    int revertTo = 0;
    XGetInputFocus(display, &window, &revertTo);
    return window;
}

Window XPeer::parentOf(Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    if (children)
        XFree(children);
    return parent;
}

uint32_t XPeer::pixel(Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // Real values are cut to 24 bits, so this one with its high byte set can never match an
    // expected colour.
    if (!image)
        return 0xdeadbeef;
    const uint32_t value = uint32_t(XGetPixel(image, 0, 0)) & 0xffffff;
    XDestroyImage(image);
    return value;
}

bool XPeer::pumpUntil(x11::ChildWindow& window, const std::function<void(const x11::WindowEvent&)>& onEvent,
                      const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Asked before the first poll, so a condition that already holds returns without dispatching
    // anything.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pollfd ready[2] = {{window.fileDescriptor(), POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        // The 20 ms limit keeps the loop turning when both connections are quiet, since the
        // condition may depend on a third one, such as a drop target's.
        poll(ready, 2, 20);
        window.dispatch(onEvent);
        // Moves the peer's incoming events from the socket into Xlib's queue, where they wait for
        // takeEvents and no longer wake the poll.
        XSync(display, False);
    }
    return true;
}

std::vector<XEvent> XPeer::takeEvents()
{
    // Brings in the events the server has already sent to this connection, so an empty result
    // means that none had come.
    XSync(display, False);
    std::vector<XEvent> events;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MappingNotify) // every client hears of XTest's keyboard changes
            events.push_back(event);
    }
    return events;
}

} // namespace cpn::testing_support
