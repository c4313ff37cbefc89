#pragma once

#include "platform/igraphics/DesktopServices.h"

#include <string>
#include <vector>

namespace iplug::igraphics {

// Stand-ins that record what they were asked: an in-memory clipboard, a chooser that answers with a
// prepared path (empty: cancelled), and browser and drag requests kept in lists.
class RecordedDesktopServices : public DesktopServices {
public:
    struct FileRequest {
        EFileAction action;
        std::string fileName;
        std::string folder;
        std::string extension;
    };
    struct DragRequest {
        std::string path;
        IRECT from;
    };

    bool setClipboardText(const std::string& text) override;
    bool getClipboardText(std::string& text) override;
    std::string chooseFile(EFileAction action, const std::string& fileName, const std::string& folder,
                           const std::string& extension) override;
    bool openUrl(const std::string& url) override;
    bool dragFile(const std::string& path, const IRECT& from) override;

    std::string clipboard;
    bool clipboardHoldsText = false;
    std::string chosenPath;
    std::vector<FileRequest> fileRequests;
    std::vector<std::string> openedUrls;
    std::vector<DragRequest> drags;
};

} // namespace iplug::igraphics
