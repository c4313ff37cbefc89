/*
 * Answers desktop requests from public fields and logs file, link and drag requests in call order,
 * without reaching the real desktop.
 */
#include "platform/igraphics/RecordedDesktopServices.h"

namespace iplug::igraphics {

bool RecordedDesktopServices::setClipboardText(const std::string& text)
{
    clipboard = text;
    clipboardHoldsText = true;
    return true;
}

bool RecordedDesktopServices::getClipboardText(std::string& text)
{
    // Without text the caller's string is emptied, not left as it was. The flag is separate from
    // the string, so an empty text that was set still counts as held.
    text = clipboardHoldsText ? clipboard : std::string();
    return clipboardHoldsText;
}

std::string RecordedDesktopServices::chooseFile(EFileAction action, const std::string& fileName,
                                                const std::string& folder, const std::string& extension)
{
    fileRequests.push_back({action, fileName, folder, extension});
    return chosenPath;
}

bool RecordedDesktopServices::openUrl(const std::string& url)
{
    openedUrls.push_back(url);
    return true;
}

bool RecordedDesktopServices::dragFile(const std::string& path, const IRECT& from)
{
    drags.push_back({path, from});
    return true;
}

} // namespace iplug::igraphics
