#pragma once

#include <X11/Xlib.h>

#include <string>

namespace cpn::x11 {

// The clipboard text as this process last set it, shared by every instance's window: a paste into one
// instance of what another copied needs no round trip through the server (which would wait for the
// other window's dispatch on this same thread), and the text outlives a closed window. Main thread only.
struct InProcessClipboard {
    std::string text;
    bool current = false; // no other program has taken the clipboard since

    static InProcessClipboard& shared();

    // The windows of this process, so that the selection's owner can be told ours from others'.
    static void addWindow(Window window);
    static void removeWindow(Window window);
    static bool isOurs(Window window);
};

} // namespace cpn::x11
