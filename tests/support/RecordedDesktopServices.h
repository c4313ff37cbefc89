#pragma once

#include "platform/igraphics/DesktopServices.h"

#include <string>
#include <vector>

namespace cpn::test {

// Desktop services that a test installs in a graphics context and that record what they were asked: an
// in-memory clipboard, a chooser that answers at once with a prepared path (empty: cancelled), and browser
// and drag requests kept in lists.
class RecordedDesktopServices : public iplug::igraphics::DesktopServices {
public:
    struct DragRequest {
        std::string path;
        iplug::igraphics::IRECT from;
    };

    bool setClipboardText(const std::string& text) override;
    bool getClipboardText(std::string& text) override;
    void chooseFile(const FileRequest& request, FileAnswer answer) override;
    bool openUrl(const std::string& url) override;
    bool dragFile(const std::string& path, const iplug::igraphics::IRECT& from) override;

    std::string clipboard;
    bool clipboardHoldsText = false;
    std::string chosenPath;
    std::vector<FileRequest> fileRequests;
    std::vector<std::string> openedUrls;
    std::vector<DragRequest> drags;
};

} // namespace cpn::test
