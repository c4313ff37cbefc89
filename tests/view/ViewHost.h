#pragma once

#include "tests/x11/DropTarget.h"
#include "tests/x11/PollRunLoop.h"
#include "tests/x11/XPeer.h"

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace cpn::testing_support {

// The host side of an open editor view, as a GUI host embeds it: a top-level window for the view to sit
// in, and the frame, whose run loop is a poll loop of the test's. A resize the view asks for resizes
// the host's window and is answered with onSize inside the call, as Ardour does.
class ViewHost final : public Steinberg::IPlugFrame {
public:
    ViewHost(int width, int height);

    // setFrame, the platform check and attached; false when the view refused.
    bool open(Steinberg::IPlugView& view);
    void close(Steinberg::IPlugView& view);

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // The view's own window: the host window's only child.
    Window viewWindow();
    // Moves the held pointer over the target and lets go there; true once the target has finished the drop.
    bool dropOnto(DropTarget& target);

    XPeer user; // the host's connection and the hand on the mouse and keys
    Window window;
    PollRunLoop loop;
    std::vector<Steinberg::ViewRect> resizeRequests;
};

} // namespace cpn::testing_support
