#pragma once

#include "tests/x11/XPeer.h"

#include <string>

namespace cpn::testing_support {

// A drop target of the test's own, as a file manager or a host's track would be: a top-level window
// that speaks XDND version 5 on a connection of its own, takes or refuses what is dragged over it,
// and on a drop fetches the text/uri-list and says it has finished.
class DropTarget {
public:
    DropTarget(int x, int y, bool accepts);

    // Answers whatever the drag source sent so far.
    void pump();
    // What a file manager does with the first line of the dropped text/uri-list: the path of its file://
    // address with the percent-encoding undone; empty for any other address.
    std::string droppedPath() const;

    XPeer peer;
    Window window;
    bool accepts;
    int version = 0;
    bool offeredUriList = false;
    int positions = 0;
    bool left = false;
    bool dropped = false;
    bool finished = false;
    std::string data;

private:
    void onMessage(const XClientMessageEvent& message);
    void reply(Window source, Atom type, long l1, long l2, long l3, long l4);
    Atom atom(const char* name);

    Window source = None;
};

} // namespace cpn::testing_support
