#pragma once

#include "platform/x11/ChildWindow.h"
#include "platform/x11/RunLoopHandlers.h"

#include <functional>
#include <memory>

namespace cpn::x11 {

// The child window as a view runs it on the host's run loop: its connection's events go to `onEvent`
// whenever the descriptor is readable and before every frame, and `onFrame` runs every frame interval. Destruction takes both
// off the run loop before the window and its connection go.
class HostedWindow {
public:
    struct Callbacks {
        std::function<void(const WindowEvent&)> onEvent;
        std::function<void()> onFrame;
    };

    // Nothing when the window cannot open or the run loop refuses either registration.
    static std::unique_ptr<HostedWindow> open(Steinberg::Linux::IRunLoop& loop, const ChildWindow::Options& options,
                                              unsigned frameMilliseconds, Callbacks callbacks);

    ChildWindow& window() { return *childWindow; }

private:
    HostedWindow(std::unique_ptr<ChildWindow> window, Callbacks callbacks);

    // Declared first so that it is destroyed last.
    std::unique_ptr<ChildWindow> childWindow;
    Callbacks callbacks;
    std::unique_ptr<RunLoopEventHandler> events;
    std::unique_ptr<RunLoopTimer> frames;
};

} // namespace cpn::x11
