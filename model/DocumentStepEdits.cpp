/*
 * Edits single steps: one field, on or off, the velocities of a lane's hits, and hits recorded
 * into a given pattern. recordHit names its pattern by index, while the other edits work on the
 * shown one.
 */
#include "model/Document.h"

#include "model/EditIndices.h"
#include "model/LaneTiming.h"
#include "model/StoreChanged.h"

#include <algorithm>
#include <iterator>

namespace cpn {

namespace {

// Pairs a pointer to a Step member with its limits, so that one setter serves all the fields in
// the table.
struct FieldRange {
    uint8_t Step::*field;
    int lowest;
    int highest;
};

// Indexed by Document::StepField. The document keeps stretches to 16 steps, although texts may hold 64.
constexpr FieldRange kFieldRanges[] = {
    {&Step::velocity, 0, 127},
    {&Step::probability, 1, 100},
    {&Step::repeats, 1, 8},
    {&Step::stretch, 1, 16},
    {&Step::rampStart, 0, 128},
    {&Step::rampEnd, 0, 128},
};

uint8_t clampedVelocity(long long velocity)
{
    return uint8_t(std::clamp(velocity, 1LL, 127LL));
}

// Cuts every earlier hit that would still sound at the step, so that it ends just before it.
bool cutHitsReaching(PatternLane& lane, int step)
{
    bool cut = false;
    // The walk goes back to step 0 because a long early hit can reach past shorter ones. A hit at
    // step 2 that spans 5 still sounds at step 4, as 5 > 2, so its stretch becomes 2 and it covers
    // steps 2 and 3.
    for (int i = step - 1; i >= 0; --i) {
        if (lane.steps[size_t(i)].on == 1 && lane.spanOf(i) > step - i) {
            lane.steps[size_t(i)].stretch = uint8_t(step - i);
            cut = true;
        }
    }
    return cut;
}

} // namespace

bool Document::setStepField(int lane, int step, StepField field, int value)
{
    PatternLane* target = shownLane(lane);
    const auto index = size_t(field);
    if (!target || !isStepIndex(step) || index >= std::size(kFieldRanges))
        return false;
    const FieldRange& range = kFieldRanges[index];
    // Clamping comes before the narrowing to uint8_t: a probability of 300 is stored as 100, where
    // the bare cast would give 44.
    return storeChanged(target->steps[size_t(step)].*range.field, uint8_t(std::clamp(value, range.lowest, range.highest)));
}

bool Document::setStepOn(int lane, int step, bool on, uint8_t velocity)
{
    PatternLane* target = shownLane(lane);
    if (!target || !isStepIndex(step))
        return false;
    Step& s = target->steps[size_t(step)];
    // A step already in the wanted state keeps its velocity; switching one off keeps it as well.
    if (s.on == uint8_t(on))
        return false;
    s.on = uint8_t(on);
    if (on)
        s.velocity = velocity;
    return true;
}

bool Document::addLaneVelocity(int lane, int delta)
{
    PatternLane* target = shownLane(lane);
    if (!target)
        return false;
    bool changed = false;
    const int n = effectiveLength(*target);
    for (int i = 0; i < n; ++i) {
        Step& s = target->steps[size_t(i)];
        // Only hits change. The sum is made in long long so that an extreme delta cannot overflow;
        // 120 plus 20 ends at 127, and 10 minus 30 at 1.
        if (s.on == 1)
            changed |= storeChanged(s.velocity, clampedVelocity(static_cast<long long>(s.velocity) + delta));
    }
    return changed;
}

bool Document::recordHit(int pattern, int lane, int step, int velocity)
{
    if (!isPatternIndex(project, pattern) || !isLaneIndex(lane) || !isStepIndex(step))
        return false;
    PatternLane& target = project.patterns[size_t(pattern)].lanes[size_t(lane)];
    if (step >= effectiveLength(target))
        return false;
    const uint8_t v = clampedVelocity(velocity);
    const bool cut = cutHitsReaching(target, step);
    Step& s = target.steps[size_t(step)];
    // The same hit again still counts as a change if an earlier one was cut for it.
    if (s.on == 1 && s.velocity == v)
        return cut;
    s.on = 1;
    s.velocity = v;
    return true;
}

} // namespace cpn
