#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"

namespace cpn {

bool Editor::addLane()
{
    if (playing || !document.setVisibleLanes(visibleLanes() + 1))
        return false;
    laneEdit(true);
    callIfSet(resizeWindow);
    return true;
}

// Only the count shrinks: the lane's kit entry and hits come back with the next added lane.
bool Editor::removeLane()
{
    if (playing || !document.setVisibleLanes(visibleLanes() - 1))
        return false;
    clampCursor();
    if (learnLane >= visibleLanes())
        learnLane = -1;
    laneEdit(true);
    callIfSet(resizeWindow);
    return true;
}

} // namespace cpn
