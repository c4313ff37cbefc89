#pragma once

#include "platform/igraphics/IGraphics.h"
#include "platform/x11/HostedWindow.h"

#include <memory>

namespace iplug::igraphics {

class LinuxDesktopServices;

// A graphics context shown in a child window of a host's window, on the host's run loop: the window's
// X events become the kit's events, every frame tick draws what changed and shows it, and the context's
// desktop services are the Linux ones of this window. Keys the kit does not take go on to the host's
// window. Main thread only.
class EmbeddedWindow {
public:
    // Nothing when the window cannot open or the run loop refuses it.
    static std::unique_ptr<EmbeddedWindow> Open(IGraphics& graphics, Steinberg::Linux::IRunLoop& loop,
                                                unsigned long parent);
    // Takes the window off the run loop and closes it; the context keeps in-process services.
    ~EmbeddedWindow();
    EmbeddedWindow(const EmbeddedWindow&) = delete;
    EmbeddedWindow& operator=(const EmbeddedWindow&) = delete;

    // Gives the window a new size in pixels; the zoom stays, and the frame is shown again.
    void Resize(int width, int height);
    // A key that reached the plug-in by another road than the window (the host's own key calls).
    bool RouteKey(const IKeyPress& key, bool isUp);

private:
    explicit EmbeddedWindow(IGraphics& graphics);
    // The window's size in pixels for the context's size and zoom.
    static int PixelWidth(const IGraphics& graphics);
    static int PixelHeight(const IGraphics& graphics);
    cpn::x11::ChildWindow& GetChildWindow() { return mHosted->window(); }
    void OnEvent(const cpn::x11::WindowEvent& event);
    void OnFrame();
    void Present();
    float Units(int pixels) const;

    IGraphics& mGraphics;
    LinuxDesktopServices* mServices = nullptr;
    std::unique_ptr<cpn::x11::HostedWindow> mHosted;
};

} // namespace iplug::igraphics
