#pragma once

#include "engine/HeldNoteIndex.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cpn {

// A host note that may trigger a pattern, in quarter notes from the project start.
struct TimelineNote {
    uint8_t pitch = 0;
    double start = 0.0;
    double end = 0.0;
    double barStart = 0.0;
};

// Ordered by start, then pitch; equal keys keep the order in which they were produced.
struct NoteTimeline {
    static constexpr size_t kMaxNotes = 65536;
    std::vector<TimelineNote> notes;
    HeldNoteIndex heldIndex; // built for `notes` by buildTimeline or indexTimeline
};

struct SourceNote {
    int32_t pitch = 0;
    double start = 0.0;
    double end = 0.0;
    bool muted = false;
};

// One MIDI item of the track; notes sit at their positions for the first repetition.
struct SourceItem {
    bool muted = false;
    double start = 0.0;
    double end = 0.0;
    bool looped = false;
    double loopLength = 0.0;
    bool timeBased = false;
    std::vector<SourceNote> notes;
};

// Gathers the notes of `lo` to `hi` from the items. Either function may be empty: bar starts
// are then 0 and time-based values stay in seconds.
NoteTimeline buildTimeline(const std::vector<SourceItem>& items, int lo, int hi,
                           const std::function<double(double)>& barStartOf,
                           const std::function<double(double)>& toQN);

// Builds the held-note index again; for a timeline whose notes were set or changed by hand.
void indexTimeline(NoteTimeline& timeline);
bool isIndexed(const NoteTimeline& timeline);

// The note of `pitch` held across `position` that did not start there; the latest start wins. None when a
// note of that pitch starts at the position. Logarithmic on an indexed timeline, else a pass over every note.
bool findHeldNote(const NoteTimeline& timeline, int pitch, double position, TimelineNote& out);

} // namespace cpn
