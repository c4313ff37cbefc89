#include "editor/logic/Editor.h"

#include <algorithm>

namespace cpn {

// Showing another pattern is no edit: the shown pattern travels with the next edit and with the host state.
bool Editor::followPlaying(int pattern)
{
    if (!document.setShownPattern(pattern))
        return false;
    closeMenus();
    followedPage = -1;
    clampCursor();
    return true;
}

bool Editor::selectPattern(int pattern)
{
    const Project& p = document.project;
    if (playing || pattern < p.captureFrom || pattern > p.captureTo)
        return false;
    return followPlaying(pattern);
}

// Stops at the ends of the capture range rather than wrap.
bool Editor::stepPattern(int delta)
{
    const Project& p = document.project;
    if (playing || p.captureFrom > p.captureTo)
        return false;
    return followPlaying(std::clamp(p.shownPattern + delta, p.captureFrom, p.captureTo));
}

} // namespace cpn
