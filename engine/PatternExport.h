#pragma once

#include "model/Project.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cpn {

// The pattern's own name, else "Pattern <index>".
std::string clipName(const Project& project, int pattern);

// The whole Standard MIDI File of one pattern as the host would loop it; a tempo of 0 or less counts as 120.
std::vector<uint8_t> exportPatternMidi(const Project& project, int pattern, double tempo, int numerator,
                                       int denominator, bool hostIsReaper);

} // namespace cpn
