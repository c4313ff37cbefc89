#pragma once

#include <array>

namespace cpn {

// Project-text names of the trigger options, indexed by the stored value.
inline constexpr std::array<const char*, 2> kTriggerModeNames = {"gate", "latch"};
inline constexpr std::array<const char*, 2> kPatternStartNames = {"bar", "trigger"};
inline constexpr std::array<const char*, 2> kNoteLengthNames = {"hold", "short"};

} // namespace cpn
