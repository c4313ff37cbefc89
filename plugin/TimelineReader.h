#pragma once

#include "plugin/ReaperApi.h"

#include "engine/NoteTimeline.h"

#include <cstdint>

namespace cpn {

// What the reader takes from one item of the track; zero or null where it was not read.
struct ItemFacts {
    MediaItem* item = nullptr;
    double position = 0.0; // seconds
    double length = 0.0;   // seconds
    double mute = 0.0;
    double loopSource = 0.0;
    double lanePlays = 0.0;
    MediaItem_Take* take = nullptr; // the active take
    bool takeIsMidi = false;
    double playRate = 0.0;
    double startOffset = 0.0;
    PCM_source* source = nullptr;
    double sourceLength = 0.0;
    bool lengthIsQN = false; // else the source length is in seconds
};

// A hash of everything readTimeline reads for the capture range; 1 without a bound table, never 0.
uint64_t timelineSignature(const ReaperApi& api, int lo, int hi);

// The notes from `lo` to `hi` of the plug-in's track, in quarter notes on the project's time map.
NoteTimeline readTimeline(const ReaperApi& api, int lo, int hi);

} // namespace cpn
