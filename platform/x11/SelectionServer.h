#pragma once

#include "platform/x11/Atoms.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cpn::x11 {

// Serves the selections the window owns (the clipboard's text, the dragged file's address) to other
// programs: the TARGETS list and the data itself, in pieces through INCR when it is larger than one
// request may carry.
class SelectionServer {
public:
    SelectionServer(Display* display, Window window, const Atoms& atoms);

    // Claims the selection with data of the given types; false when the server gave it to someone else.
    bool offer(Atom selection, std::vector<Atom> types, std::string data, Time time);
    void withdraw(Atom selection);
    bool owns(Atom selection) const;

    // Takes the events of the selection protocol and returns whether the event was one of them.
    // A SelectionClear for a selection that the window owned is left for the caller as well.
    bool handle(const XEvent& event);

    size_t pieceBytes() const { return chunkLimit; }

private:
    struct Offer {
        Atom selection;
        std::vector<Atom> types;
        std::shared_ptr<const std::string> data;
        Time time;
    };
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        std::shared_ptr<const std::string> data;
        size_t sent;
        std::chrono::steady_clock::time_point lastActivity;
    };

    void answer(const XSelectionRequestEvent& request);
    bool sendData(const XSelectionRequestEvent& request, Atom property, const Offer& offer);
    bool continueTransfer(const XPropertyEvent& event);
    void dropStaleTransfers();
    const Offer* offerFor(Atom selection) const;

    Display* display;
    Window window;
    const Atoms& atoms;
    size_t chunkLimit;
    std::vector<Offer> offers;
    std::vector<Transfer> transfers;
};

} // namespace cpn::x11
