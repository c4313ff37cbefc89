/*
 * Works out the notes a pattern chain should produce, as a yardstick for the engine.
 * referenceNotes follows the chain pass by pass and has laneHits collect the hits of each audible
 * lane, with time counted in quarter notes from the start of the pass and turned into samples
 * last. Only when a lane's hits from the whole chain are gathered are note ends set, since a held
 * note may last into a later pass. The lanes are then merged into one sorted list.
 */
#include "tests/engine/ReferenceNotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cpn::test {

namespace {

struct Hit {
    int64_t sample;
    // Where the note ends under a short note length if no later hit cuts it: 0.125 quarters after
    // its start.
    int64_t shortEnd;
    int velocity;
};

double stepQuarters(Speed speed)
{
    switch (speed) {
    case Speed::Div4: return 1.0;
    case Speed::Div2: return 0.5;
    case Speed::Mul2_3: return 0.375;
    case Speed::Mul1: return 0.25;
    case Speed::Mul3_2: return 0.25 / 1.5;
    case Speed::Mul2: return 0.125;
    case Speed::Mul3: return 0.25 / 3.0;
    case Speed::Mul4: return 0.0625;
    }
    // Reached only by a value outside the enumerators, which then counts as normal speed.
    return 0.25;
}

// Positions visited tick after tick, by stepping the walk one position at a time.
std::vector<int> walkPositions(const PatternLane& lane, int64_t ticks)
{
    // The clamp keeps positions inside the step array and the modulo below away from zero.
    const int len = std::clamp(lane.length, 1, 64);
    std::vector<int> positions;
    int pos = lane.direction == Direction::Reverse ? len - 1 : 0;
    int dir = lane.direction == Direction::Reverse ? -1 : 1;
    for (int64_t t = 0; t < ticks; ++t) {
        positions.push_back(pos);
        if (lane.direction == Direction::PingPong) {
            // The turn is decided before moving, so end steps are not played twice: length 4 gives
            // 0 1 2 3 2 1 0. A single step stays at 0.
            if (len > 1 && (pos + dir < 0 || pos + dir >= len))
                dir = -dir;
            if (len > 1)
                pos += dir;
        } else {
            // Adding len keeps the left side from going negative: in reverse at length 4, (0 - 1 +
            // 4) % 4 = 3.
            pos = (pos + dir + len) % len;
        }
    }
    return positions;
}

// For each position, the on-step whose stretched hit covers it (-1 for none), and each hit's length.
void coverage(const PatternLane& lane, std::vector<int>& owner, std::vector<int>& span)
{
    const int len = std::clamp(lane.length, 1, 64);
    owner.assign(size_t(len), -1);
    span.assign(size_t(len), 1);
    for (int i = 0; i < len;) {
        const Step& s = lane.steps[i];
        if (s.on != 1) {
            ++i;
            continue;
        }
        // A stretch of 0 counts as 1, and a hit cannot reach past the lane's end. Steps it covers
        // are skipped even if they are on: with stretch 3 on step 0, an on-step 1 gets no hit of
        // its own.
        const int covers = std::min(std::max<int>(s.stretch, 1), len - i);
        span[i] = covers;
        for (int j = i; j < i + covers; ++j)
            owner[j] = i;
        i += covers;
    }
}

int rampVelocity(const Step& s, int repeat)
{
    // This also keeps the division below from dividing by zero.
    if (s.repeats <= 1)
        return s.velocity;
    // A ramp end of 128 or more stands for the step's own velocity. Three repeats from 0 to 100
    // give 0, 50 and 100.
    const double first = s.rampStart >= 128 ? s.velocity : s.rampStart;
    const double last = s.rampEnd >= 128 ? s.velocity : s.rampEnd;
    const double v = first + (last - first) * repeat / (s.repeats - 1);
    return std::clamp(int(std::floor(v + 0.5)), 0, 127);
}

double passLength(const Project& project, int pattern)
{
    const Pattern& p = project.patterns[pattern];
    // A pattern with neither a successor nor a master length never restarts its lanes, so its pass
    // has no end.
    if (p.next < 0 && p.master <= 0)
        return std::numeric_limits<double>::infinity();
    double length = p.master * 0.25;
    // Master steps are 0.25 quarters whatever the lane speeds. Without a master the longest
    // visible lane decides, muted or not.
    if (p.master <= 0)
        for (int i = 0; i < std::clamp(project.visibleLanes, 1, 16); ++i)
            length = std::max(length, p.lanes[i].length * stepQuarters(p.lanes[i].speed));
    // The lower limit keeps a pass from having no length, which would stop the caller's loop from
    // advancing.
    return std::max(length, 1.0 / 32.0);
}

bool audible(const Project& project, int lane)
{
    const int visible = std::clamp(project.visibleLanes, 1, 16);
    bool anySolo = false;
    for (int i = 0; i < visible; ++i)
        anySolo = anySolo || ((project.soloed >> i) & 1);
    // Mute wins over solo, and only solos of visible lanes were counted above.
    if ((project.muted >> lane) & 1)
        return false;
    return !anySolo || ((project.soloed >> lane) & 1);
}

int64_t sampleAt(double quarters, double q, double shift)
{
    // Picks the first sample at or after the moment. The small allowance stops a rounding error
    // such as 6000.00000001 from giving 6001.
    return int64_t(std::ceil(quarters * q + shift - 1e-4));
}

void laneHits(const Project& project, const PatternLane& lane, int laneIndex, double passStart, double passEnd,
              double q, double sampleRate, int64_t total, std::vector<Hit>& hits)
{
    const double step = stepQuarters(lane.speed);
    const double swing = std::clamp(project.swing, 0, 100) / 200.0;
    const double shift = project.lanes[laneIndex].shiftMs * sampleRate / 1000.0;
    // Odd ticks, counted from the start of the pass, come late by up to half a step.
    const auto swung = [&](int64_t tick) { return (tick + (tick % 2 == 1 ? swing : 0.0)) * step; };
    // The second bound keeps an endless pass finite. It is widened by the shift because a hit
    // after the end can be moved back before it. For a pass that starts well past the end it is
    // negative, and the function returns below.
    const double horizon = std::min(passEnd - passStart, (double(total) + std::abs(shift) + 1) / q - passStart);
    const int64_t ticks = int64_t(std::ceil(horizon / step)) + 1;
    if (ticks <= 0)
        return;
    const std::vector<int> positions = walkPositions(lane, ticks + 1);
    std::vector<int> owner, span;
    coverage(lane, owner, span);
    const int len = int(owner.size());
    // A tick exactly at the end of the pass belongs to the next one; the allowance absorbs
    // rounding.
    for (int64_t t = 0; t < ticks && t * step < passEnd - passStart - 1e-9; ++t) {
        const int g = owner[size_t(positions[size_t(t)])];
        if (g < 0)
            continue;
        // A hit normally starts when the walk enters its steps from outside, in either direction.
        // One that covers the whole lane is never left, so it restarts every span ticks: at length
        // 4, on ticks 0, 4 and 8.
        const bool starts = span[size_t(g)] >= len ? t % span[size_t(g)] == 0
                                                   : t == 0 || owner[size_t(positions[size_t(t - 1)])] != g;
        if (!starts)
            continue;
        const Step& s = lane.steps[size_t(g)];
        const int repeats = std::clamp<int>(s.repeats, 1, 8);
        const double begin = swung(t);
        // Both ends are swung, so swing 50 makes a one-step hit on an even tick 1.25 steps long,
        // and its repeats spread over that.
        const double length = swung(t + span[size_t(g)]) - begin;
        for (int r = 0; r < repeats; ++r) {
            const double at = begin + r * length / repeats;
            if (at >= passEnd - passStart - 1e-9)
                break;
            const int velocity = rampVelocity(s, r);
            const int64_t sample = sampleAt(passStart + at, q, shift);
            // A dropped repeat leaves no entry, so in hold mode the hit before it sounds on
            // through its place. An early shift can move first hits below sample 0.
            if (velocity == 0 || sample < 0 || sample >= total)
                continue;
            hits.push_back({sample, sampleAt(passStart + at + 0.125, q, shift), velocity});
        }
    }
}

} // namespace

std::vector<PlayedNote> referenceNotes(const Project& project, int pattern, double sampleRate, double tempo,
                                       int64_t total)
{
    const double q = sampleRate * 60.0 / tempo;
    const int visible = std::clamp(project.visibleLanes, 1, 16);
    std::vector<std::vector<Hit>> lanes(static_cast<size_t>(visible));
    double start = 0.0;
    // Runs one second past the end because an early shift can bring hits of a later pass back into
    // range.
    for (int p = pattern; start * q < double(total) + sampleRate;) {
        const double length = passLength(project, p);
        for (int i = 0; i < visible; ++i)
            if (audible(project, i))
                laneHits(project, project.patterns[size_t(p)].lanes[size_t(i)], i, start, start + length, q,
                         sampleRate, total, lanes[size_t(i)]);
        if (std::isinf(length))
            break;
        start += length;
        const int next = project.patterns[size_t(p)].next;
        // Without a valid successor the same pattern plays again, as when only a master length is
        // set.
        p = next >= 0 && next <= 127 ? next : p;
    }
    std::vector<PlayedNote> notes;
    for (int i = 0; i < visible; ++i) {
        std::vector<Hit>& hits = lanes[size_t(i)];
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.sample < b.sample; });
        for (size_t h = 0; h < hits.size(); ++h) {
            // The next hit of the same lane ends a note, which is why the list must be in time
            // order; the last one may run to the end.
            const int64_t next = h + 1 < hits.size() ? hits[h + 1].sample : total;
            const int64_t end = project.noteLength == NoteLength::Hold ? next : std::min(next, hits[h].shortEnd);
            notes.push_back({hits[h].sample, std::min(end, total), project.lanes[size_t(i)].note, hits[h].velocity});
        }
    }
    // Notes were added lane by lane, so the stable sort leaves equal notes at one sample in lane
    // order.
    std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
        return a.on < b.on || (a.on == b.on && a.note < b.note);
    });
    return notes;
}

} // namespace cpn::test
