#pragma once

#include "platform/desktop/FileChooser.h"
#include "platform/igraphics/DesktopServices.h"

#include <cstddef>

namespace cpn::x11 {
class ChildWindow;
}

namespace iplug::igraphics {

// The desktop services of a window in a Linux host: the CLIPBOARD selection of the window's X connection
// (shared in-process between instances, and in-process only while no window is set), the desktop's chooser
// program, xdg-open, and an XDND drag from the window. Main thread only.
class LinuxDesktopServices final : public DesktopServices {
public:
    explicit LinuxDesktopServices(cpn::x11::ChildWindow* window) : mWindow(window) {}

    // The window goes away before the services do.
    void SetWindow(cpn::x11::ChildWindow* window) { mWindow = window; }

    bool setClipboardText(const std::string& text) override;
    bool getClipboardText(std::string& text) override;
    // The chooser runs while the host goes on; its answer comes from Poll when it ends. A cancel, a chooser
    // already open, or no chooser program answers nothing.
    void chooseFile(const FileRequest& request, FileAnswer answer) override;
    bool openUrl(const std::string& url) override;
    bool dragFile(const std::string& path, const IRECT& from) override;

    // Takes the chooser's answer when it has ended; never waits.
    void Poll() { mChooser.poll(); }

private:
    cpn::x11::ChildWindow* mWindow;
    cpn::desktop::FileChooser mChooser;
};

} // namespace iplug::igraphics
