#pragma once

#include "model/Project.h"
#include "model/json/Value.h"

#include <cstdint>
#include <span>

namespace cpn {

// Each reader decodes a per-step hex string (digits of either case, most significant first) straight into the
// steps, one item per step, and fails when the member is missing or no string, when it does not hold exactly
// one item per step, or when a byte is no hex digit or an item is out of its range. The steps may be partly
// written when it fails.
bool readVelocities(const json::Value* member, std::span<Step> steps); // 2 digits, 0 to 127
bool readProbabilities(const json::Value* member, std::span<Step> steps); // 2 digits, 1 to 100
bool readRepeats(const json::Value* member, std::span<Step> steps); // 1 digit, 1 to 8
bool readStretches(const json::Value* member, std::span<Step> steps, uint32_t maxStretch); // 2 digits, 1 to max
bool readRampBytes(const json::Value* member, std::span<Step> steps); // 4 digits: start then end, each 0 to 128

// 2 digits: the ramp start's level code, then the ramp end's, each 0 to 4 and converted relative to the step's
// velocity, which must already be read.
bool readLevelRamps(const json::Value* member, std::span<Step> steps);

// Step i is on when bit i of the mask is set.
void storeOnFlags(uint64_t mask, std::span<Step> steps);

} // namespace cpn
