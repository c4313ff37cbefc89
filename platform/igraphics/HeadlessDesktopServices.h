#pragma once

#include "platform/igraphics/DesktopServices.h"

namespace iplug::igraphics {

// The services of a graphics context without a window: no clipboard, chooser, browser or drag, so each
// request does nothing, answers nothing and fails.
class HeadlessDesktopServices final : public DesktopServices {
public:
    bool setClipboardText(const std::string&) override { return false; }
    bool getClipboardText(std::string&) override { return false; }
    void chooseFile(const FileRequest&, FileAnswer) override {}
    bool openUrl(const std::string&) override { return false; }
    bool dragFile(const std::string&, const IRECT&) override { return false; }
};

} // namespace iplug::igraphics
