#include "engine/Engine.h"
#include "engine/LaneAudibility.h"
#include "engine/StableSort.h"
#include "model/LaneTiming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace cpn {

namespace {

constexpr int64_t kTicksPerStep = kTicksPerQuarter / 4;
constexpr int64_t kShortNoteTicks = kTicksPerQuarter / 8;
constexpr double kTickTolerance = 0.000001;

struct On {
    int64_t tick = 0;
    uint8_t velocity = 0;
};

int64_t stepTicks(Speed speed)
{
    return std::llround(double(kTicksPerStep) / speedFactor(speed));
}

// std::llround without the library call for every hit: halves away from zero. The fraction x - trunc(x) is
// exact below 2^52, where the conversion cannot overflow.
int64_t roundToTick(double x)
{
    if (!(std::fabs(x) < 4503599627370496.0))
        return std::llround(x);
    const auto whole = int64_t(x);
    const double fraction = x - double(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

int64_t floorMod(int64_t value, int64_t modulus)
{
    if (value >= 0 && value < modulus)
        return value;
    const int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

struct Audibility {
    int laneCount = 1;
    uint32_t muted = 0;
    uint32_t soloed = 0;

    bool operator()(int lane) const { return laneAudible(lane, laneCount, muted, soloed); }
};

// 64 bars of the host's meter bound both the clip and the work of rendering it.
int64_t lengthCap(const RenderSettings& settings)
{
    const double barTicks =
        std::max(settings.numerator, 1) * 4.0 / std::max(settings.denominator, 1) * double(kTicksPerQuarter);
    return std::max<int64_t>(std::llround(barTicks), 1) * 64;
}

int64_t longestLaneTicks(const Pattern& pattern, int32_t visibleLanes)
{
    return std::llround(patternLengthPpq(pattern, visibleLanes) * double(kTicksPerQuarter));
}

int64_t loopTicks(const PatternLane& lane)
{
    const int64_t len = effectiveLength(lane);
    const bool bounces = lane.direction == Direction::PingPong && lane.length >= 2;
    return stepTicks(lane.speed) * (bounces ? 2 * len - 2 : len);
}

// A repeating pattern loops seamlessly only once every audible lane has completed whole cycles.
int64_t repeatingLength(const Pattern& pattern, const Audibility& audible, int64_t cap)
{
    int64_t length = 0;
    for (int i = 0; i < audible.laneCount && length <= cap; ++i) {
        if (!audible(i))
            continue;
        const int64_t loop = loopTicks(pattern.lanes[i]);
        length = length == 0 ? loop : std::lcm(length, loop);
    }
    return length;
}

int64_t clipLength(const Pattern& pattern, int32_t visibleLanes, const Audibility& audible, int64_t cap)
{
    int64_t length = 0;
    if (pattern.master >= 1)
        length = kTicksPerStep * pattern.master;
    else if (pattern.next < 0)
        length = repeatingLength(pattern, audible, cap);
    // A chained pattern plays one pass; with no lane audible the walk gives no loop to match.
    if (length == 0)
        length = longestLaneTicks(pattern, visibleLanes);
    return std::min(std::max<int64_t>(length, 1), cap);
}

double swungPosition(int64_t step, double swing)
{
    return double(step) + (step % 2 != 0 ? swing : 0.0);
}

// The hits come in order of their unshifted ticks, so the shift's wrap into the clip leaves a few sorted runs.
void laneHits(const PatternLane& lane, double shiftTicks, double swing, int64_t length, std::vector<On>& hits,
              std::vector<On>& scratch)
{
    const LaneWalk walk(lane);
    const auto ticks = double(stepTicks(lane.speed));
    const double end = double(length) - kTickTolerance;
    // The velocity of every repeat of every step, worked out once rather than for every hit.
    std::array<std::array<uint8_t, 8>, kMaxSteps> velocities;
    for (int g = 0; g < walk.length; ++g)
        for (int j = 0; j < 8; ++j)
            velocities[size_t(g)][size_t(j)] = uint8_t(repeatVelocity(lane.steps[size_t(g)], j));
    hits.clear();
    hits.reserve(size_t(length / stepTicks(lane.speed) + 1) * 8);
    for (int64_t t = 0; double(t) * ticks < end; ++t) {
        const int g = walk.hitAt(t);
        if (g < 0)
            continue;
        const Step& step = lane.steps[g];
        const double begin = swungPosition(t, swing) * ticks;
        const double duration = swungPosition(t + walk.span[g], swing) * ticks - begin;
        const int repeats = std::clamp<int>(step.repeats, 1, 8);
        for (int j = 0; j < repeats; ++j) {
            const double point = begin + j * duration / repeats;
            if (point >= end)
                break;
            const int velocity = velocities[size_t(g)][size_t(j)];
            if (velocity > 0)
                hits.push_back({floorMod(roundToTick(point + shiftTicks), length), uint8_t(velocity)});
        }
    }
    scratch.resize(hits.size());
    stableMergeSortBy(hits.data(), hits.data() + hits.size(), scratch.data(), scratch.size(),
                      [](const On& h) { return h.tick; });
}

// One audible lane's hits in order of tick, and how far the merge of the lanes has taken them.
struct LaneNotes {
    std::vector<On> hits;
    uint8_t note = 0;
    size_t next = 0;
};

// A note lasts until the lane's next hit or the clip's end, a short note at most a 32nd.
ClipNote noteAt(const LaneNotes& lane, size_t k, NoteLength noteLength, int64_t length)
{
    const int64_t tick = lane.hits[k].tick;
    int64_t end = k + 1 < lane.hits.size() ? lane.hits[k + 1].tick : length;
    if (noteLength == NoteLength::Short)
        end = std::min(end, tick + kShortNoteTicks);
    return {tick, std::max(end, tick + 1), lane.note, lane.hits[k].velocity};
}

// Where a lane's next note comes in the merge: by tick, then note, then lane, in one number. Ticks lie within a
// clip's length, far below 2^52.
uint64_t mergeKey(const LaneNotes& lane, size_t laneIndex)
{
    return uint64_t(lane.hits[lane.next].tick) << 11 | uint64_t(lane.note & 0x7F) << 4 | laneIndex;
}

// The lanes' notes merged in order of start and note, of equal ones the earlier lane's first: the stable sort
// of all notes taken lane by lane.
void mergeLanes(std::vector<LaneNotes>& lanes, NoteLength noteLength, int64_t length, std::vector<ClipNote>& notes)
{
    constexpr uint64_t kDone = ~uint64_t(0);
    constexpr size_t kLeaves = kNumLanes;
    // A tournament of the lanes' next keys: node k holds the least of nodes 2k and 2k + 1, leaf i lane i's.
    std::array<uint64_t, 2 * kLeaves> tree;
    tree.fill(kDone);
    size_t total = 0;
    for (size_t i = 0; i < lanes.size(); ++i) {
        total += lanes[i].hits.size();
        if (!lanes[i].hits.empty())
            tree[kLeaves + i] = mergeKey(lanes[i], i);
    }
    for (size_t k = kLeaves - 1; k >= 1; --k)
        tree[k] = std::min(tree[2 * k], tree[2 * k + 1]);
    notes.reserve(total);
    while (tree[1] != kDone) {
        const size_t i = tree[1] & 0xF;
        LaneNotes& lane = lanes[i];
        notes.push_back(noteAt(lane, lane.next, noteLength, length));
        tree[kLeaves + i] = ++lane.next < lane.hits.size() ? mergeKey(lane, i) : kDone;
        for (size_t k = (kLeaves + i) / 2; k >= 1; k /= 2)
            tree[k] = std::min(tree[2 * k], tree[2 * k + 1]);
    }
}

} // namespace

ClipRender Engine::renderPattern(const Project& project, int pattern, const RenderSettings& settings)
{
    ClipRender clip;
    clip.channel = outputChannel(project);
    if (pattern < 0 || size_t(pattern) >= project.patterns.size())
        return clip;
    const Pattern& p = project.patterns[size_t(pattern)];
    const Audibility audible{visibleLaneCount(project), project.muted, project.soloed};

    const int64_t length = clipLength(p, project.visibleLanes, audible, lengthCap(settings));
    clip.lengthTicks = length;
    const double swing = std::clamp(project.swing, 0, 100) / 200.0;
    std::vector<LaneNotes> lanes;
    std::vector<On> scratch;
    for (int i = 0; i < audible.laneCount; ++i) {
        if (!audible(i))
            continue;
        const Lane& kitLane = project.lanes[size_t(i)];
        const double shiftTicks = kitLane.shiftMs / 1000.0 * settings.tempo / 60.0 * double(kTicksPerQuarter);
        LaneNotes& lane = lanes.emplace_back();
        lane.note = uint8_t(kitLane.note);
        laneHits(p.lanes[size_t(i)], shiftTicks, swing, length, lane.hits, scratch);
    }
    mergeLanes(lanes, project.noteLength, length, clip.notes);
    return clip;
}

} // namespace cpn
