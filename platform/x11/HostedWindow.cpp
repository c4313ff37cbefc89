#include "platform/x11/HostedWindow.h"

namespace cpn::x11 {

HostedWindow::HostedWindow(std::unique_ptr<ChildWindow> window, Callbacks callbacks)
    : childWindow(std::move(window)), callbacks(std::move(callbacks))
{
}

std::unique_ptr<HostedWindow> HostedWindow::open(Steinberg::Linux::IRunLoop& loop, const ChildWindow::Options& options,
                                                 unsigned frameMilliseconds, Callbacks callbacks)
{
    std::unique_ptr<ChildWindow> window = ChildWindow::open(options);
    if (!window)
        return nullptr;
    std::unique_ptr<HostedWindow> hosted(new HostedWindow(std::move(window), std::move(callbacks)));
    HostedWindow* self = hosted.get();
    hosted->events = std::make_unique<RunLoopEventHandler>(loop, self->childWindow->fileDescriptor(), [self] {
        self->childWindow->dispatch(self->callbacks.onEvent);
    });
    // Xlib reads events into its queue during other calls too, where the descriptor no longer shows them:
    // each frame takes them first.
    hosted->frames = std::make_unique<RunLoopTimer>(loop, frameMilliseconds, [self] {
        self->childWindow->dispatch(self->callbacks.onEvent);
        self->callbacks.onFrame();
    });
    if (!hosted->events->registered() || !hosted->frames->registered())
        return nullptr;
    return hosted;
}

} // namespace cpn::x11
