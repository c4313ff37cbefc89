#pragma once

#include "model/LaneTiming.h"
#include "model/Project.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace cpn {

// The walks of the lanes rendered from one project snapshot, and each pattern's longest step, each built the first
// time it is needed: a block cut into many short pieces would otherwise build every lane's walk again for every
// piece. A snapshot never changes, so an entry stays valid while its snapshot's sequence number is the current one.
// Allocates nothing.
class LaneWalkCache {
public:
    struct Entry {
        uint64_t sequence = 0; // snapshots are numbered from 1
        LaneWalk walk{PatternLane()};
        double step = 0.0; // quarter notes a tick
        int largestSpan = 1;
    };

    const Entry& walk(const Project& project, uint64_t sequence, int pattern, int lane)
    {
        Entry& entry = entries[size_t(pattern)][size_t(lane)];
        if (entry.sequence != sequence) {
            const PatternLane& patternLane = project.patterns[size_t(pattern)].lanes[size_t(lane)];
            entry.walk = LaneWalk(patternLane);
            entry.step = stepLengthPpq(patternLane.speed);
            entry.largestSpan = *std::max_element(entry.walk.span.begin(), entry.walk.span.begin() + entry.walk.length);
            entry.sequence = sequence;
        }
        return entry;
    }

    // The longest step of the pattern's visible lanes, in quarter notes.
    double longestStep(const Project& project, uint64_t sequence, int pattern)
    {
        Longest& entry = longest[size_t(pattern)];
        if (entry.sequence != sequence) {
            const auto& lanes = project.patterns[size_t(pattern)].lanes;
            const int visible = std::clamp(project.visibleLanes, 1, kNumLanes);
            entry.step = 0.0;
            for (int lane = 0; lane < visible; ++lane)
                entry.step = std::max(entry.step, stepLengthPpq(lanes[size_t(lane)].speed));
            entry.sequence = sequence;
        }
        return entry.step;
    }

private:
    struct Longest {
        uint64_t sequence = 0;
        double step = 0.0;
    };

    std::array<std::array<Entry, kNumLanes>, kNumPatterns> entries;
    std::array<Longest, kNumPatterns> longest;
};

} // namespace cpn
