#pragma once

#include "platform/reaper/ReaperTypes.h"

#include <functional>

namespace cpn {

// The REAPER functions the plug-in calls, bound by name in this order, each null until bound. The
// table is usable exactly when `parent` is set: it holds the host's interface for as long as it lives.
struct ReaperApi {
    int (*GetProjectStateChangeCount)(ReaProject* project) = nullptr;
    int (*CountTrackMediaItems)(MediaTrack* track) = nullptr;
    MediaItem* (*GetTrackMediaItem)(MediaTrack* track, int index) = nullptr;
    double (*GetMediaItemInfo_Value)(MediaItem* item, const char* key) = nullptr;
    double (*GetMediaTrackInfo_Value)(MediaTrack* track, const char* key) = nullptr;
    bool (*MIDI_GetHash)(MediaItem_Take* take, bool notesOnly, char* text, int capacity) = nullptr;
    int (*CountTempoTimeSigMarkers)(ReaProject* project) = nullptr;
    bool (*GetTempoTimeSigMarker)(ReaProject* project, int index, double* time, int* measure, double* beat,
                                  double* bpm, int* numerator, int* denominator, bool* linear) = nullptr;
    MediaItem_Take* (*GetActiveTake)(MediaItem* item) = nullptr;
    bool (*TakeIsMIDI)(MediaItem_Take* take) = nullptr;
    double (*GetMediaItemTakeInfo_Value)(MediaItem_Take* take, const char* key) = nullptr;
    PCM_source* (*GetMediaItemTake_Source)(MediaItem_Take* take) = nullptr;
    double (*GetMediaSourceLength)(PCM_source* source, bool* lengthIsQN) = nullptr;
    int (*MIDI_CountEvts)(MediaItem_Take* take, int* notes, int* controllers, int* textAndSysex) = nullptr;
    bool (*MIDI_GetNote)(MediaItem_Take* take, int index, bool* selected, bool* muted, double* startPpq,
                         double* endPpq, int* channel, int* pitch, int* velocity) = nullptr;
    double (*MIDI_GetProjQNFromPPQPos)(MediaItem_Take* take, double ppq) = nullptr;
    double (*MIDI_GetProjTimeFromPPQPos)(MediaItem_Take* take, double ppq) = nullptr;
    double (*TimeMap2_timeToQN)(ReaProject* project, double seconds) = nullptr;
    int (*TimeMap_QNToMeasures)(ReaProject* project, double qn, double* measureStart, double* measureEnd) = nullptr;
    // Kind 1 gives the plug-in's track, kind 3 its project.
    std::function<void*(int kind)> parent;
};

// The functions by name from `get`, in the table's order; at the first one missing it stops with false,
// the functions before it set, the rest null and no `parent`.
bool bindReaperApi(const std::function<void*(const char*)>& get, const std::function<void*(int)>& parent,
                   ReaperApi& api);

} // namespace cpn
