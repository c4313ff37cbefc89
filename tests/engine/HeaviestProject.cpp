/*
 * Fills every step of each lane in patterns 60 and 61, which name each other as next, so that the
 * chain does not end.
 */
#include "tests/engine/HeaviestProject.h"

namespace cpn::test {

Project heaviestProject()
{
    Project p;
    p.visibleLanes = kNumLanes;
    p.swing = 35;
    p.patterns[60].next = 61;
    p.patterns[61].next = 60;
    for (int pattern : {60, 61})
        for (int i = 0; i < kNumLanes; ++i) {
            // Lanes 0 to 6 spread from -45 to 45 ms in steps of 15, then lane 7 starts at -45
            // again.
            p.lanes[i].shiftMs = (i % 7) * 15.0 - 45.0;
            PatternLane& lane = p.patterns[pattern].lanes[i];
            lane.speed = Speed::Mul4;
            for (int s = 0; s < kMaxSteps; ++s) {
                Step& step = lane.steps[s];
                step.on = 1;
                step.repeats = 8;
                step.rampStart = 30;
                step.rampEnd = 120;
                // Even steps stay below 100 so that chance has to be decided during playback.
                step.probability = uint8_t(s % 2 ? 100 : 70);
            }
        }
    return p;
}

} // namespace cpn::test
