/*
 * Carries out edits in two stages: a change to the document is published through onProjectChanged,
 * and commit then closes it as one undo step. setStep and setLength stop after the first stage, so
 * a drag can call them repeatedly and commit once; lengthStep and laneEdit go through both.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"

#include <algorithm>
#include <chrono>

namespace cpn {

Editor::Editor(Document& document_, const GridMetrics& metrics_) : document(document_), metrics(metrics_) {}

bool Editor::setStep(int lane, int step, bool on)
{
    if (!document.setStepOn(lane, step, on, uint8_t(std::clamp(velocity, 1, 127))))
        return false;
    callIfSet(onProjectChanged);
    return true;
}

bool Editor::setLength(int lane, int length)
{
    if (!document.setLaneLength(lane, length))
        return false;
    clampCursor();
    // Keep the changed lane's length handle in view.
    page = pageOfStep(lengthOf(lane) - 1);
    callIfSet(onProjectChanged);
    return true;
}

bool Editor::lengthStep(int delta)
{
    // Limiting the delta keeps the sum from overflowing.
    const int target = lengthOf(cursorLane) + std::clamp(delta, -kMaxSteps, kMaxSteps);
    if (!setLength(cursorLane, target))
        return false;
    commit();
    return true;
}

void Editor::commit()
{
    ++editCount;
    // The count is already raised when the callback receives the undo step's id.
    const uint32_t id = document.commitEdit();
    callIfSet(onEditCommitted, id);
}

bool Editor::laneEdit(bool changed)
{
    if (changed) {
        callIfSet(onProjectChanged);
        commit();
    }
    return changed;
}

uint64_t Editor::randomFillSeed() const
{
    if (randomSeed)
        return randomSeed();
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace cpn
