#pragma once

#include "model/Project.h"
#include "tests/engine/EngineSession.h"

#include <vector>

namespace cpn::test {

// The notes a chain started at sample 0 (position 0) should give until `total` samples, worked out
// tick by tick from the lane rules without the engine's code. Probability is left out: every hit plays.
std::vector<PlayedNote> referenceNotes(const Project& project, int pattern, double sampleRate, double tempo,
                                       int64_t total);

} // namespace cpn::test
