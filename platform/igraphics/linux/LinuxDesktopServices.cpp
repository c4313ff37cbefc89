/*
 * Serves the clipboard, file chooser, links and file drags for a graphics context. The clipboard
 * and drags go through the window while there is one; without it, text is kept in a clipboard
 * shared within the process and drags are refused. The chooser and links do not depend on the
 * window.
 */
#include "platform/igraphics/linux/LinuxDesktopServices.h"

#include "base/ClipboardLimit.h"
#include "platform/desktop/OpenUrl.h"
#include "platform/x11/ChildWindow.h"
#include "platform/x11/InProcessClipboard.h"

namespace iplug::igraphics {

bool LinuxDesktopServices::setClipboardText(const std::string& text)
{
    if (mWindow) {
        mWindow->setClipboardText(text);
        return true;
    }
    cpn::x11::InProcessClipboard& shared = cpn::x11::InProcessClipboard::shared();
    shared.text = text;
    // Reading without a window yields the text only while this flag is set.
    shared.current = true;
    return true;
}

bool LinuxDesktopServices::getClipboardText(std::string& text)
{
    if (mWindow) {
        text = mWindow->clipboardText(cpn::kMaxClipboardBytes);
    } else {
        const cpn::x11::InProcessClipboard& shared = cpn::x11::InProcessClipboard::shared();
        text = shared.current ? shared.text : std::string();
    }
    // Empty text counts as no text, so the caller gets false for both.
    return !text.empty();
}

void LinuxDesktopServices::chooseFile(const FileRequest& request, FileAnswer answer)
{
    // Every action other than Save opens.
    const cpn::desktop::ChooserRequest chooser{request.action == EFileAction::Save ? cpn::desktop::ChooserAction::Save
                                                                                  : cpn::desktop::ChooserAction::Open,
                                               request.folder, request.fileName, request.extension};
    mChooser.start(chooser, std::move(answer));
}

bool LinuxDesktopServices::openUrl(const std::string& url)
{
    return cpn::desktop::openUrl(url);
}

bool LinuxDesktopServices::dragFile(const std::string& path, const IRECT&)
{
    return mWindow && mWindow->beginFileDrag(path);
}

} // namespace iplug::igraphics
