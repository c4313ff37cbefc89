/*
 * Keeps one clipboard and one window list for the whole process, both created at first use and
 * without a lock. A window counts as ours only between addWindow and removeWindow.
 */
#include "platform/x11/InProcessClipboard.h"

#include <algorithm>
#include <vector>

namespace cpn::x11 {

namespace {

std::vector<Window>& ourWindows()
{
    static std::vector<Window> windows;
    return windows;
}

} // namespace

InProcessClipboard& InProcessClipboard::shared()
{
    static InProcessClipboard clipboard;
    return clipboard;
}

void InProcessClipboard::addWindow(Window window)
{
    ourWindows().push_back(window);
}

void InProcessClipboard::removeWindow(Window window)
{
    // An id that was never added is ignored.
    std::erase(ourWindows(), window);
}

bool InProcessClipboard::isOurs(Window window)
{
    const auto& windows = ourWindows();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace cpn::x11
