#pragma once

#include "platform/x11/Atoms.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

namespace cpn::x11 {

struct SelectionAsk {
    Atom selection;
    Atom target;
    size_t maxBytes;                // longer data is refused
    std::chrono::milliseconds wait; // for the whole transfer, INCR pieces included
};

// Asks the selection's owner for its data and waits for it, reading the window's other events only
// to find the answer (they stay queued for the window's own dispatch). Nothing when the owner does
// not answer in time, refuses, or sends more than maxBytes. The window must select PropertyChangeMask.
std::optional<std::string> requestSelection(Display* display, Window window, const Atoms& atoms,
                                            const SelectionAsk& ask);

} // namespace cpn::x11
