#pragma once

#include <X11/Xlib.h>

namespace cpn::x11 {

// The atoms the window, the clipboard and the drag use, fetched in one round trip.
struct Atoms {
    explicit Atoms(Display* display);

    Atom clipboard;
    Atom utf8String;
    Atom textPlainUtf8;
    Atom targets;
    Atom incr;
    Atom transferProperty; // where answers to our own requests arrive
    Atom xembedInfo;
    Atom xdndAware;
    Atom xdndProxy;
    Atom xdndSelection;
    Atom xdndEnter;
    Atom xdndPosition;
    Atom xdndStatus;
    Atom xdndLeave;
    Atom xdndDrop;
    Atom xdndFinished;
    Atom xdndActionCopy;
    Atom uriList;
};

} // namespace cpn::x11
