/*
 * Checks the numbers read for one step and stores them, writing nothing unless the whole group is
 * valid.
 */
#include "model/StepTextFields.h"

namespace cpn {

namespace {

constexpr uint32_t kMaxLevelCode = 4;

// Codes 1 and 3 depend on the step: velocity 100 gives (100 + 127) / 2 = 113 and 50. Code 2 gives
// 128, just above the largest velocity.
uint8_t rampFromLevel(uint32_t code, uint32_t velocity)
{
    switch (code) {
    case 0:
        return 127;
    case 1:
        return uint8_t((velocity + 127) / 2);
    case 2:
        return 128;
    case 3:
        return uint8_t(velocity / 2);
    default:
        return 0;
    }
}

} // namespace

bool storeStepValues(Step& step, uint32_t velocity, uint32_t probability, uint32_t repeats, uint32_t stretch,
    uint32_t maxStretch)
{
    // Checked at full width, since the casts below would turn 300 into 44.
    if (velocity > 127 || probability < 1 || probability > 100 || repeats < 1 || repeats > 8 || stretch < 1
        || stretch > maxStretch)
        return false;
    step.velocity = uint8_t(velocity);
    step.probability = uint8_t(probability);
    step.repeats = uint8_t(repeats);
    step.stretch = uint8_t(stretch);
    return true;
}

bool storeLevelRamps(Step& step, uint32_t levelByte)
{
    // 0x13 gives start code 1 and end code 3; a value above 0xFF gives a start code of at least 16
    // and fails.
    const uint32_t startCode = levelByte >> 4;
    const uint32_t endCode = levelByte & 0xF;
    if (startCode > kMaxLevelCode || endCode > kMaxLevelCode)
        return false;
    step.rampStart = rampFromLevel(startCode, step.velocity);
    step.rampEnd = rampFromLevel(endCode, step.velocity);
    return true;
}

} // namespace cpn
