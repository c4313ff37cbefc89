#pragma once

#include "model/Project.h"

#include <cstdint>

namespace cpn {

// Stores the values read for one step when each lies in its range (stretch 1 to maxStretch).
bool storeStepValues(Step& step, uint32_t velocity, uint32_t probability, uint32_t repeats, uint32_t stretch,
    uint32_t maxStretch);

// Sets both ramp velocities from a level byte (high digit the start's code, low digit the end's, each 0 to 4),
// relative to the step's velocity, which must already be stored.
bool storeLevelRamps(Step& step, uint32_t levelByte);

} // namespace cpn
