/*
 * Decodes the per-step hex strings of a lane into its steps. Each string reader calls readItems
 * with its own digit width and a small function that stores one item and returns whether it is in
 * range; readItems checks the length, walks the steps and gives the verdict. readLevelRamps also
 * depends on the velocities that an earlier call stored.
 */
#include "model/StepTextFields.h"

#include "model/json/HexDigit.h"

namespace cpn {

namespace {

constexpr uint32_t kMaxLevelCode = 4;
constexpr uint32_t kMaxRampByte = 128;

// At velocity 100, code 1 gives (100 + 127) / 2 = 113 and code 3 gives 50. The default serves code
// 4 and also codes 5 to 15, which readLevelRamps refuses after storing.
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

// One loop per digit width. Every item is stored and checked without a branch, and the verdict is taken once
// at the end: the texts hold hundreds of thousands of items, and a refused one leaves a lane nobody keeps.
template <size_t digits, typename Store>
bool readItems(const json::Value* member, std::span<Step> steps, Store store)
{
    // The exact length keeps text inside the string for the whole loop.
    if (!member || member->type() != json::Type::String || member->string().size() != digits * steps.size())
        return false;
    const char* text = member->string().data();
    int invalidDigits = 0;
    bool inRange = true;
    for (Step& step : steps) {
        inRange &= store(step, json::hexDigitsValue<uint32_t>(text, digits, invalidDigits));
        text += digits;
    }
    // One bad byte ORs -1 into invalidDigits, which then stays negative.
    return invalidDigits >= 0 && inRange;
}

} // namespace

bool readVelocities(const json::Value* member, std::span<Step> steps)
{
    return readItems<2>(member, steps, [](Step& step, uint32_t item) {
        step.velocity = uint8_t(item);
        return item <= 127;
    });
}

bool readProbabilities(const json::Value* member, std::span<Step> steps)
{
    return readItems<2>(member, steps, [](Step& step, uint32_t item) {
        step.probability = uint8_t(item);
        return (item >= 1) & (item <= 100);
    });
}

bool readRepeats(const json::Value* member, std::span<Step> steps)
{
    return readItems<1>(member, steps, [](Step& step, uint32_t item) {
        step.repeats = uint8_t(item);
        return (item >= 1) & (item <= 8);
    });
}

bool readStretches(const json::Value* member, std::span<Step> steps, uint32_t maxStretch)
{
    return readItems<2>(member, steps, [maxStretch](Step& step, uint32_t item) {
        step.stretch = uint8_t(item);
        return (item >= 1) & (item <= maxStretch);
    });
}

bool readRampBytes(const json::Value* member, std::span<Step> steps)
{
    return readItems<4>(member, steps, [](Step& step, uint32_t item) {
        // "7F40" gives start 127 and end 64.
        const uint32_t start = item >> 8;
        const uint32_t end = item & 0xFF;
        step.rampStart = uint8_t(start);
        step.rampEnd = uint8_t(end);
        return (start <= kMaxRampByte) & (end <= kMaxRampByte);
    });
}

bool readLevelRamps(const json::Value* member, std::span<Step> steps)
{
    return readItems<2>(member, steps, [](Step& step, uint32_t item) {
        const uint32_t startCode = item >> 4;
        const uint32_t endCode = item & 0xF;
        step.rampStart = rampFromLevel(startCode, step.velocity);
        step.rampEnd = rampFromLevel(endCode, step.velocity);
        return (startCode <= kMaxLevelCode) & (endCode <= kMaxLevelCode);
    });
}

void storeOnFlags(uint64_t mask, std::span<Step> steps)
{
    // Mask 5 turns on steps 0 and 2 and turns the rest off. A shift by 64 or more is undefined, so
    // steps may hold at most 64.
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i].on = uint8_t((mask >> i) & 1);
}

} // namespace cpn
