#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {

constexpr double kLearnTimeout = 15.0; // seconds

} // namespace

void Editor::startLearn(int lane)
{
    if (lane < 0 || lane >= visibleLanes())
        return;
    nameEntry = -1;
    learnLane = lane;
    learnTime = 0.0;
}

bool Editor::learnNote(int note)
{
    if (learnLane < 0 || note < 0 || note > 127)
        return false;
    const int lane = learnLane;
    learnLane = -1;
    laneEdit(document.setLaneNote(lane, note));
    return true;
}

// Blinks at 1.5 cycles a second at first, speeding up steadily to 8 at the timeout.
bool Editor::learnFlashOn() const
{
    const double t = std::min(learnTime, kLearnTimeout);
    const double phase = 1.5 * t + 6.5 * t * t / 30.0;
    return phase - std::floor(phase) < 0.5;
}

void Editor::tick(double seconds)
{
    const double s = std::max(0.0, seconds);
    if (pressedButton >= 0 && !pressHeld) {
        if (pressFlashPending) {
            pressFlashPending = false; // the frame of the press itself does not count
        } else {
            pressFlash -= s;
            if (pressFlash <= 0.0)
                pressedButton = -1;
        }
    }
    if (learnLane >= 0) {
        learnTime += s;
        if (learnTime >= kLearnTimeout)
            learnLane = -1;
    }
}

} // namespace cpn
