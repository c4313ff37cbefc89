/*
 * Requests are stored in public members that the test reads afterwards, and the real desktop is
 * not touched. Only getClipboardText can report failure, as it does before a text is set.
 */
#include "tests/support/RecordedDesktopServices.h"

namespace cpn::test {

bool RecordedDesktopServices::setClipboardText(const std::string& text)
{
    clipboard = text;
    clipboardHoldsText = true;
    return true;
}

bool RecordedDesktopServices::getClipboardText(std::string& text)
{
    text = clipboardHoldsText ? clipboard : std::string();
    return clipboardHoldsText;
}

void RecordedDesktopServices::chooseFile(const FileRequest& request, FileAnswer answer)
{
    // Stored before the answer runs, so the callback already finds its request listed.
    fileRequests.push_back(request);
    if (answer)
        answer(chosenPath);
}

bool RecordedDesktopServices::openUrl(const std::string& url)
{
    openedUrls.push_back(url);
    return true;
}

bool RecordedDesktopServices::dragFile(const std::string& path, const iplug::igraphics::IRECT& from)
{
    drags.push_back({path, from});
    return true;
}

} // namespace cpn::test
