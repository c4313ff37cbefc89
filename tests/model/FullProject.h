#pragma once

#include "model/Project.h"

#include <cstdint>

namespace cpn::testing_support {

// A project with every field away from its default: all kit lanes, all 128 patterns and all their lanes,
// with names within the document's limits, holding escapes, control bytes, a zero byte and multi-byte characters.
Project fullProject(uint64_t seed);

} // namespace cpn::testing_support
