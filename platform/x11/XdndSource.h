#pragma once

#include "platform/x11/Atoms.h"
#include "platform/x11/SelectionServer.h"

#include <X11/Xlib.h>

#include <string>

namespace cpn::x11 {

// The source side of an XDND drag of one text/uri-list: it holds the pointer from the start of the drag,
// follows it over other programs' windows that accept drops, and drops on release when the window under
// the pointer said it would take the data; the data itself goes out through the XdndSelection.
class XdndSource {
public:
    XdndSource(Display* display, Window window, const Atoms& atoms, SelectionServer& selections);
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Starts a drag with the pointer where it is; false when the pointer could not be held.
    bool begin(std::string uriList, Time time);
    bool active() const { return phase != Phase::Idle; }

    // Takes the pointer's events while the drag holds the pointer, and XDND events while a drag runs;
    // returns whether the event belonged to it.
    // The button release that ends the drag is reported as not taken, so the window sees it as well.
    bool handle(const XEvent& event);

private:
    enum class Phase { Idle, Moving, Dropped };

    struct Target {
        Window window = None;  // the window that takes part (it carries XdndAware)
        Window messages = None; // where messages go: the window itself or its XdndProxy
        int version = 0;
    };

    bool holdsPointer() const;
    Target targetAt(int rootX, int rootY) const;
    int awareVersion(Window window) const;
    Window proxyOf(Window window) const;
    // A 32-bit property of one item, or 0 when the window has none of that type.
    long singleValue(Window window, Atom property, Atom type) const;
    void moveTo(int rootX, int rootY, Time time);
    void sendPosition();
    void onStatus(const XClientMessageEvent& status);
    void release(Time time);
    void drop();
    void leave();
    void send(Atom type, long l1, long l2, long l3, long l4);
    void finish();

    Display* display;
    Window window;
    const Atoms& atoms;
    SelectionServer& selections;
    Cursor cursor;
    Phase phase = Phase::Idle;
    Target target;
    bool awaitingStatus = false;
    bool positionPending = false;
    bool accepted = false;
    bool releasePending = false;
    int lastRootX = 0;
    int lastRootY = 0;
    Time lastTime = CurrentTime;
};

} // namespace cpn::x11
