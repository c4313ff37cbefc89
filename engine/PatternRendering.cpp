#include "engine/Engine.h"
#include "engine/LaneAudibility.h"
#include "engine/StableSort.h"
#include "model/LaneTiming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numeric>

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
int64_t laneTicks(const PatternLane& lane, int64_t length)
{
    return length / stepTicks(lane.speed) + 1;
}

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
                hits.push_back({floorMod(std::llround(point + shiftTicks), length), uint8_t(velocity)});
        }
    }
    scratch.resize(hits.size());
    stableMergeSortBy(hits.data(), hits.data() + hits.size(), scratch.data(), scratch.size(),
                      [](const On& h) { return h.tick; });
}

void appendNotes(const std::vector<On>& hits, uint8_t note, NoteLength noteLength, int64_t length,
                 std::vector<ClipNote>& notes)
{
    for (size_t k = 0; k < hits.size(); ++k) {
        const int64_t tick = hits[k].tick;
        int64_t end = k + 1 < hits.size() ? hits[k + 1].tick : length;
        if (noteLength == NoteLength::Short)
            end = std::min(end, tick + kShortNoteTicks);
        notes.push_back({tick, std::max(end, tick + 1), note, hits[k].velocity});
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
    // Room once for the most notes the lanes can make; untouched room costs no memory.
    size_t room = 0;
    for (int i = 0; i < audible.laneCount; ++i)
        room += audible(i) ? size_t(laneTicks(p.lanes[size_t(i)], length)) * 8 : 0;
    clip.notes.reserve(room);
    std::vector<On> hits;
    std::vector<On> hitScratch;
    for (int i = 0; i < audible.laneCount; ++i) {
        if (!audible(i))
            continue;
        const Lane& kitLane = project.lanes[size_t(i)];
        const double shiftTicks = kitLane.shiftMs / 1000.0 * settings.tempo / 60.0 * double(kTicksPerQuarter);
        laneHits(p.lanes[size_t(i)], shiftTicks, swing, length, hits, hitScratch);
        appendNotes(hits, uint8_t(kitLane.note), project.noteLength, length, clip.notes);
    }
    // Each lane's notes are in order and follow in lane order, so a merge of these runs is the stable sort of
    // all notes by start and note.
    std::vector<ClipNote> scratch(clip.notes.size());
    stableMergeSortBy(clip.notes.data(), clip.notes.data() + clip.notes.size(), scratch.data(), scratch.size(),
                      [](const ClipNote& n) { return std::pair(n.start, n.note); });
    return clip;
}

} // namespace cpn
