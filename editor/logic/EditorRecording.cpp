#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"

namespace cpn {

// The recorded notes were published one by one; the pass becomes one undo step.
void Editor::endRecordingPass()
{
    if (!recordedSomething)
        return;
    recordedSomething = false;
    commit();
}

void Editor::togglePlay()
{
    if (!playRequested) {
        playRequested = true;
        callIfSet(setStandalonePlay, true);
        return;
    }
    playRequested = false;
    if (recordArmed)
        endRecordingPass();
    recordArmed = false;
    callIfSet(setStandalonePlay, false); // the engine disarms recording with it
}

void Editor::toggleRec()
{
    if (recordArmed) {
        recordArmed = false;
        endRecordingPass();
        callIfSet(setRecordArm, false);
        return;
    }
    if (!playRequested) {
        playRequested = true;
        callIfSet(setStandalonePlay, true);
    }
    recordArmed = true;
    callIfSet(setRecordArm, true);
}

// Ends a pass that the engine ended: a reset, or the host transport starting.
void Editor::setStandaloneState(bool play, bool recording)
{
    const bool wasArmed = recordArmed;
    playRequested = play;
    recordArmed = play && recording;
    if (wasArmed && !recordArmed)
        endRecordingPass();
}

bool Editor::recordHit(int pattern, int lane, int step, int velocity)
{
    if (!document.recordHit(pattern, lane, step, velocity))
        return false;
    callIfSet(onProjectChanged);
    // A note drained after its pass was committed is an undo step of its own, so that the history holds it.
    if (recordArmed)
        recordedSomething = true;
    else
        commit();
    return true;
}

} // namespace cpn
