#pragma once

#include "engine/BlockRecords.h"
#include "engine/NoteTimeline.h"
#include "model/Project.h"

#include <cstdint>

namespace cpn {

// What the trigger rules read of the engine.
struct TriggerState {
    bool active = false;
    int32_t firstPattern = 0;
    int32_t lastTriggerNote = -1;
    double lastTriggerStart = 0.0;
};

enum class TriggerAction : uint8_t { Start, Reanchor, Stop, Ignore };

struct NoteOnDecision {
    TriggerAction action = TriggerAction::Ignore;
    bool useHeldNote = false;
    bool newTrigger = false;
    bool remember = false;
    double time = 0.0;
};

// A note-on of pattern `note` at quarter-note `position`; `held` is the host note it belongs to, if known.
NoteOnDecision decideNoteOn(const TriggerState& state, int note, double position, const TimelineNote* held,
                            TriggerMode mode);

bool noteOffStops(const TriggerState& state, int note, TriggerMode mode, int64_t samplesSinceTrigger);

// Whether a transport jump to `position` restarts the chain anchored at `anchor`.
bool jumpRestarts(const TriggerState& state, bool standaloneRunning, bool noteOnPending, double position,
                  double anchor, PatternStart start);

// Where the first pass of a pattern triggered at `position` begins.
double anchorFor(double position, const TimelineNote* held, const BlockContext& context, PatternStart start);

} // namespace cpn
