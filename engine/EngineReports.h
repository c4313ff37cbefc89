#pragma once

#include <cstdint>

namespace cpn {

// Lane `lane` of `pattern` reached lane position `step`; pattern -1 means playback stopped.
struct PlayheadEvent {
    int32_t pattern = -1;
    int32_t lane = 0;
    int32_t step = 0;
};

// Lane `lane` of `pattern` played a note.
struct HitEvent {
    int32_t pattern = 0;
    int32_t lane = 0;
};

// A played note to be written into a step.
struct RecordEvent {
    int32_t pattern = 0;
    int32_t lane = 0;
    int32_t step = 0;
    int32_t velocity = 0;
};

} // namespace cpn
