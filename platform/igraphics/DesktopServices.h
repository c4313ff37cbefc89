#pragma once

#include "platform/igraphics/IGraphicsTypes.h"

#include <functional>
#include <string>

namespace iplug::igraphics {

// The desktop's clipboard, file chooser, web browser and file drag, as the graphics context reaches them.
class DesktopServices {
public:
    struct FileRequest {
        EFileAction action = EFileAction::Open;
        std::string fileName; // proposed
        std::string folder;   // to start in
        std::string extension;
    };
    // The chosen file's full path, or the empty path when the user cancelled.
    using FileAnswer = std::function<void(const std::string& path)>;

    virtual ~DesktopServices() = default;

    virtual bool setClipboardText(const std::string& text) = 0;
    // False when the clipboard holds no text.
    virtual bool getClipboardText(std::string& text) = 0;
    // Answers at most once, before returning or later on the main thread; a chooser that was cancelled or
    // could not start may answer nothing.
    virtual void chooseFile(const FileRequest& request, FileAnswer answer) = 0;
    virtual bool openUrl(const std::string& url) = 0;
    // Starts dragging the file out of the window from the rectangle given in window units.
    virtual bool dragFile(const std::string& path, const IRECT& from) = 0;
};

} // namespace iplug::igraphics
