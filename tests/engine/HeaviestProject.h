#pragma once

#include "model/Project.h"

namespace cpn::test {

// The heaviest load a project can ask of the engine: 16 lanes at x4 with 8 ramped repeats on every step,
// swing, lane shifts, probability, and a chain of two patterns (60 and 61).
Project heaviestProject();

} // namespace cpn::test
