#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

#include <string>

namespace iplug::igraphics {

// The desktop's clipboard, file chooser, web browser and file drag, as the graphics context reaches them.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual bool setClipboardText(const std::string& text) = 0;
    // False when the clipboard holds no text.
    virtual bool getClipboardText(std::string& text) = 0;
    // Modal; the chosen path, or the empty path when the user cancelled.
    virtual std::string chooseFile(EFileAction action, const std::string& fileName, const std::string& folder,
                                   const std::string& extension) = 0;
    virtual bool openUrl(const std::string& url) = 0;
    // Starts dragging the file out of the window from the rectangle given in window units.
    virtual bool dragFile(const std::string& path, const IRECT& from) = 0;
};

} // namespace iplug::igraphics
