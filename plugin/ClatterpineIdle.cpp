/*
 * Feeds the engine with note timelines while the host is REAPER. Each poll refreshes the editor's
 * host flag first, then moves a timeline on to the engine only when mTimeline.poll reports that it
 * filled one.
 */
#include "plugin/Clatterpine.h"

#include "plugin/ReaperAttach.h"

#include <chrono>

void Clatterpine::pollTimeline()
{
    mEditor.reaperAttached = HostIsReaper();
    if (!mEditor.reaperAttached)
        return;
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    const int64_t nowMs = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 1000000;
    const cpn::Project& project = mDocument.project;
    cpn::NoteTimeline timeline;
    if (mTimeline.poll(nowMs, project.noteStartLookup, project.captureFrom, project.captureTo, timeline))
        mEngine.publishTimeline(std::move(timeline));
}

bool Clatterpine::attachReaper(cpn::ReaperApi& api)
{
    return attachReaperVst3(GetHostContext(), api);
}
