/*
 * Turns a note played while a chain runs into the pattern step nearest to it, for each visible
 * lane assigned that note. recordNote locates the pass under the note, lets nearestTick compare
 * its ticks and those of the next pass, and reports the winner through notifyRecord without
 * editing the pattern here.
 */
#include "engine/Engine.h"
#include "engine/PassTiming.h"
#include "model/LaneTiming.h"

#include <cmath>
#include <limits>

namespace cpn {

namespace {

struct Candidate {
    // Stays -1 when no tick qualified, and nothing is then reported.
    int32_t pattern = -1;
    int32_t step = 0;
    double distance = std::numeric_limits<double>::infinity();
};

// The five ticks around `position` in one pass; a tick replaces the best only when strictly nearer.
void nearestTick(const Engine::Seg& pass, const PatternLane& lane, double position, double shift, double swing,
                 Candidate& best)
{
    const LaneWalk walk(lane);
    const double step = stepLengthPpq(lane.speed);
    // Rounds on the unswung grid: 0.6 quarters into a pass with steps of 0.25 gives tick 2. Swing
    // can make a neighbour nearer, hence the two ticks on either side.
    const int64_t nearest = toTick(std::floor((position - pass.start - shift) / step + 0.5));
    for (int64_t k = nearest - 2; k <= nearest + 2; ++k) {
        if (k < 0)
            continue;
        // Ticks only grow, so the rest lie past the end too.
        if (double(k) * step >= pass.length - kPassEndTolerance)
            break;
        const double time = pass.start + shift + swungTicks(k, swing) * step;
        const double distance = std::abs(time - position);
        if (distance < best.distance)
            best = {pass.pattern, walk.index(k), distance};
    }
}

} // namespace

void Engine::recordNote(Run& run, int note, int velocity, int offset)
{
    if (velocity <= 0 || !active || !hasTimeScale(run))
        return;
    const Project& project = *run.project;
    const double position = run.ctx.ppqPos + offset / run.samplesPerQuarter;
    Seg current;
    if (!locate(project, position, current))
        return;
    // An endless pass has no successor to compare.
    const bool hasFollowing = std::isfinite(current.length);
    const Seg following = hasFollowing ? nextSeg(project, current) : current;
    const double swingShare = swingFraction();
    for (int lane = 0; lane < visibleLaneCount(project); ++lane) {
        if (project.lanes[lane].note != note)
            continue;
        const double shift = shiftSamples(project, lane, run.ctx.sampleRate) / run.samplesPerQuarter;
        Candidate best;
        nearestTick(current, project.patterns[current.pattern].lanes[lane], position, shift, swingShare, best);
        // A note played just before a pass ends may belong to the first step of the next; on a tie
        // the current pass keeps it.
        if (hasFollowing)
            nearestTick(following, project.patterns[following.pattern].lanes[lane], position, shift, swingShare,
                        best);
        if (best.pattern >= 0)
            notifyRecord({best.pattern, lane, best.step, velocity});
    }
}

} // namespace cpn
