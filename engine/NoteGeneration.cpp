#include "engine/Engine.h"
#include "engine/HitChance.h"
#include "engine/LaneAudibility.h"
#include "engine/PassTiming.h"
#include "engine/StableSort.h"
#include "model/LaneTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cpn {

namespace {

constexpr double kSampleTolerance = 0.0001;
constexpr double kShortestPass = 1.0 / 32.0;
constexpr double kShortNote = 0.125;
constexpr int kMaxWalkedPasses = 512;
const double kLongestStep = stepLengthPpq(Speed::Div4);
constexpr double kNever = std::numeric_limits<double>::infinity();

// Pass numbers wrap rather than overflow where a position far beyond any host's makes them huge.
int64_t wrappingSum(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) + uint64_t(b));
}

int64_t tickFloor(double ticks)
{
    return toTick(std::floor(ticks));
}

int64_t tickCeil(double ticks)
{
    return toTick(std::ceil(ticks));
}

// Sample offset in the block of a quarter-note position; just past a sample boundary counts as on it.
double offsetOf(const Engine::Run& run, double position, double shiftSamples)
{
    return std::ceil((position - run.ctx.ppqPos) * run.samplesPerQuarter + shiftSamples - kSampleTolerance);
}

} // namespace

double Engine::segLength(const Project& project, int pattern)
{
    const Pattern& p = project.patterns[pattern];
    if (p.next < 0 && p.master < 1)
        return std::numeric_limits<double>::infinity();
    return std::max(patternLengthPpq(p, project.visibleLanes), kShortestPass);
}

Engine::Seg Engine::nextSeg(const Project& project, const Seg& seg)
{
    const int next = project.patterns[seg.pattern].next;
    const int pattern = next >= 0 && next < kNumPatterns ? next : seg.pattern;
    return {pattern, seg.start + seg.length, wrappingSum(seg.index, 1), segLength(project, pattern)};
}

bool Engine::locate(const Project& project, double position, Seg& out) const
{
    if (position < anchor)
        return false;
    Seg seg = position >= cachedSeg.start ? cachedSeg : Seg{firstPattern, anchor, 0, 0.0};
    seg.length = segLength(project, seg.pattern);
    out = advance(project, seg, position);
    return true;
}

// Walks on to the pass that holds the position; once the chain is seen to cycle, whole cycles are skipped, so the
// search stays short however long the chain has run. A position beyond 2^53 cycles is not reached.
Engine::Seg Engine::advance(const Project& project, Seg seg, double position)
{
    constexpr double kMostCycles = 9007199254740992.0;
    std::array<bool, kNumPatterns> met{};
    std::array<double, kNumPatterns> metStart;
    std::array<int64_t, kNumPatterns> metIndex;
    met[seg.pattern] = true;
    metStart[seg.pattern] = seg.start;
    metIndex[seg.pattern] = seg.index;
    bool repeatHandled = false;
    for (int walked = 0; walked < kMaxWalkedPasses && position >= seg.start + seg.length; ++walked) {
        seg = nextSeg(project, seg);
        if (repeatHandled)
            continue;
        if (!met[seg.pattern]) {
            met[seg.pattern] = true;
            metStart[seg.pattern] = seg.start;
            metIndex[seg.pattern] = seg.index;
            continue;
        }
        repeatHandled = true;
        const double cycle = seg.start - metStart[seg.pattern];
        if (!(cycle > 0.0))
            continue;
        double cycles = std::min(std::floor((position - seg.start) / cycle), kMostCycles);
        if (cycles >= 1.0 && seg.start + cycles * cycle > position)
            cycles -= 1.0;
        if (cycles >= 1.0) {
            seg.start += cycles * cycle;
            seg.index = wrappingSum(seg.index, int64_t(cycles) * (seg.index - metIndex[seg.pattern]));
        }
    }
    return seg;
}

void Engine::generate(Run& run, int from, int to)
{
    if (!active || from >= to || !hasTimeScale(run))
        return;
    const Project& project = *run.project;
    const double q = run.samplesPerQuarter;
    RenderPiece piece;
    piece.from = from;
    piece.to = to;
    piece.samples = {blockSamplePos + from, blockSamplePos + to};
    piece.fromPpq = run.ctx.ppqPos + from / q;
    piece.toPpq = run.ctx.ppqPos + to / q;
    piece.swing = swingFraction();
    // Solo bits of lanes that are not visible count for nothing.
    const int lanes = visibleLaneCount(project);
    for (int lane = 0; lane < lanes; ++lane) {
        piece.audible |= laneAudible(lane, lanes, muted, soloed) ? 1u << lane : 0u;
        piece.shifts[size_t(lane)] = shiftSamples(project, lane, run.ctx.sampleRate);
    }
    releaseSilentLanes(run, piece, lanes);
    setWindows(piece, lanes, q);
    Seg seg;
    const double first = earliestWork(run, piece, lanes, anchor);
    if (first == kNever || !locate(project, first, seg))
        return;
    cachedSeg = seg;
    piece.seedMix = splitMix64(randomSeed.load() + kGoldenGamma);
    piece.channel = outputChannel(project);

    HitList hits;
    for (;;) {
        if (seg.start < piece.toPpq && seg.start + seg.length > piece.fromPpq && seg.pattern != currentPattern) {
            currentPattern = seg.pattern;
            currentPlaying.store(seg.pattern);
        }
        if (passHasWork(project, seg, piece))
            for (int lane = 0; lane < lanes; ++lane)
                renderLane(run, seg, lane, piece, hits);
        // Passes in which no lane has work are skipped over as a search would; where a pass no longer moves the
        // position on, the position has lost its fraction.
        const double needed = earliestWork(run, piece, lanes, seg.start + seg.length);
        if (needed == kNever || !(seg.start + seg.length > seg.start))
            break;
        const Seg next = nextSeg(project, seg);
        seg = needed < next.start + next.length ? next : advance(project, next, needed);
        if (needed >= seg.start + seg.length)
            break;
    }
    releaseDueShortNotes(run, from, to);
    sortByOffset(run.out + run.unsorted, run.out + run.count);
    run.unsorted = run.count;
    reportHits(hits);
}

// Where each lane has work in the piece, as positions that a pass must meet. A position up to a sample before
// another rounds up to its offset, so a hit plays the repeats up to a sample (and the lane's shift) before the
// range, and no repeat leaves its pass; for the playhead see playheadWindow. The margin holds the rounding of
// positions.
void Engine::setWindows(RenderPiece& piece, int lanes, double samplesPerQuarter)
{
    const double sample = 1.0 / samplesPerQuarter;
    piece.sample = sample;
    const double margin = 1e-9 + 1e-12 * std::max(std::abs(piece.fromPpq), std::abs(piece.toPpq));
    const double last = piece.toPpq - (1.0 - kSampleTolerance) * sample + margin;
    const double first = piece.fromPpq - sample - margin;
    piece.playhead = {piece.fromPpq - margin, last};
    Window anyHits{kNever, -kNever};
    for (int lane = 0; lane < lanes; ++lane) {
        const double shift = piece.shifts[size_t(lane)] * sample;
        piece.hits[size_t(lane)] = {first - shift, last - shift};
        anyHits = {std::min(anyHits.from, first - shift), std::max(anyHits.to, last - shift)};
    }
    piece.anyHits = anyHits;
    piece.lastWork = std::max(last, anyHits.to);
}

// Whether some lane may have work in the pass: the lanes' own steps and budgets decide the rest.
bool Engine::passHasWork(const Project& project, const Seg& seg, const RenderPiece& piece)
{
    return seg.meets(piece.anyHits)
        || seg.meets(playheadWindow(piece, walks.longestStep(project, lastSeenSequence, seg.pattern)));
}

// The first position from `position` on at which a lane that may still walk has work; kNever when none has.
double Engine::earliestWork(const Run& run, const RenderPiece& piece, int lanes, double position) const
{
    if (position > piece.lastWork)
        return kNever;
    double earliest = kNever;
    const auto consider = [&](const Window& window) {
        if (window.to >= position)
            earliest = std::min(earliest, std::max(window.from, position));
    };
    const auto open = [](const WalkBudget& budget) { return isOpen(budget); };
    if (std::any_of(playheadWalks.begin(), playheadWalks.begin() + lanes, open))
        consider(playheadWindow(piece, kLongestStep));
    for (int lane = 0; lane < lanes; ++lane)
        if (hasHitWork(run, piece, lane))
            consider(piece.hits[size_t(lane)]);
    return earliest;
}

// The playhead reports a tick whose swung position rounds up into the range, from the tick that holds the range's
// start on: a pass that ends more than a sample and the swing before the range, or a step before it, has none.
Engine::Window Engine::playheadWindow(const RenderPiece& piece, double step)
{
    return {piece.playhead.from - std::min(piece.sample + piece.swing * step, step), piece.playhead.to};
}

// A lane that sounds may play hits while it may walk and the output has room for a note.
bool Engine::hasHitWork(const Run& run, const RenderPiece& piece, int lane) const
{
    return (piece.audible >> lane & 1u) != 0 && isOpen(hitWalks[size_t(lane)]) && hasRoom(run, 2);
}

// A lane that is muted, or silenced by a solo, ends its sounding note at the piece's start.
void Engine::releaseSilentLanes(Run& run, const RenderPiece& piece, int lanes)
{
    for (int lane = 0; lane < lanes; ++lane)
        if ((piece.audible >> lane & 1u) == 0 && held[size_t(lane)].active)
            endHeldNote(run, lane, piece.from);
}

// A lane walks a pass for its playhead and for its hits where each has work, save in a piece that the lane's
// skip ranges show quiet. The pass counts against a walk's budget either way.
void Engine::renderLane(Run& run, const Seg& seg, int lane, const RenderPiece& piece, HitList& hits)
{
    const LaneWalkCache::Entry& cached = walks.walk(*run.project, lastSeenSequence, seg.pattern, lane);
    WalkBudget& playheadBudget = playheadWalks[size_t(lane)];
    WalkBudget& hitBudget = hitWalks[size_t(lane)];
    const bool playheadWork = isOpen(playheadBudget) && seg.meets(playheadWindow(piece, cached.step));
    const bool hitWork = hasHitWork(run, piece, lane) && seg.meets(piece.hits[size_t(lane)]);
    if (!playheadWork && !hitWork)
        return;
    if (playheadWork)
        visitPass(playheadBudget, seg.start, cached.step);
    if (hitWork)
        visitPass(hitBudget, seg.start, cached.step);
    LaneSkipRanges::Quiet& quiet
        = skipRanges.forPass(lane, {seg.pattern, seg.index, seg.start}, run.samplesPerQuarter * cached.step);
    if (playheadWork && !quiet.playhead.covers(piece.samples))
        quiet.playhead = reportPlayhead(run, seg, lane, cached, piece);
    if (hitWork && !quiet.hits.covers(piece.samples))
        quiet.hits = playHits(run, seg, lane, cached, piece, hits);
}

// Reports the pass's ticks that fall in the piece; returns the samples in which the walk found no tick.
SampleSpan Engine::reportPlayhead(const Run& run, const Seg& seg, int lane, const LaneWalkCache::Entry& cached,
                                  const RenderPiece& piece)
{
    const double step = cached.step;
    const int64_t firstTick = tickFloor((piece.fromPpq - seg.start) / step);
    const double passEnd = seg.length - kPassEndTolerance;
    // Tick firstTick - 1 lies half a step or more before the range even when swung.
    const int64_t begin = std::max<int64_t>(0, firstTick);
    SampleSpan quiet = piece.samples;
    WalkBudget& budget = playheadWalks[size_t(lane)];
    const int64_t end = lastAffordableTick(budget, seg.start, step, begin);
    int64_t k = begin;
    bool reachedRangeEnd = false;
    for (; k <= end && double(k) * step < passEnd; ++k) {
        const double offset = offsetOf(run, seg.start + swungTicks(k, piece.swing) * step, 0.0);
        if (offset >= piece.to) {
            quiet.to = blockSamplePos + toTick(offset);
            reachedRangeEnd = true;
            break;
        }
        if (offset >= piece.from) {
            notify(seg.pattern, lane, cached.walk.index(k));
            quiet.from = blockSamplePos + toTick(offset) + 1;
        }
    }
    spend(budget, seg.start, step, begin, reachedRangeEnd ? k : k - 1);
    if (double(k) * step >= passEnd)
        quiet.to = INT64_MAX;
    else if (k > end)
        quiet.to = piece.samples.to;
    return quiet;
}

// Walks the pass's ticks whose hits may sound in the piece and plays them; returns the samples in which the walk
// found no repeat of the lane.
SampleSpan Engine::playHits(Run& run, const Seg& seg, int lane, const LaneWalkCache::Entry& cached,
                            const RenderPiece& piece, HitList& hits)
{
    const HitWalk walk = hitWalk(run, seg, lane, cached, piece);
    WalkBudget& budget = hitWalks[size_t(lane)];
    const int64_t end = std::min(walk.last, lastAffordableTick(budget, seg.start, walk.step, walk.begin));
    // Every repeat of the lane in this pass found here lies before quiet.from or from quiet.to on.
    SampleSpan quiet{piece.samples.from, INT64_MAX};
    int64_t k = walk.begin;
    for (; k <= end; ++k) {
        if (double(k) * walk.step >= walk.passEnd)
            break;
        if (!hasRoom(run, 2)) {
            quiet.to = piece.samples.from;
            break;
        }
        const int g = walk.laneWalk.hitAt(k);
        if (g < 0 || double(k + walk.laneWalk.span[g] + 1) < walk.reach)
            continue;
        if (!playHit(run, seg, lane, walk, k, g, piece, quiet, hits))
            break;
    }
    spend(budget, seg.start, walk.step, walk.begin, std::min(k, end));
    if (k > end)
        quiet.to = std::min(quiet.to, piece.samples.to);
    return quiet;
}

// From far enough back that every repeat of the longest hit that can reach the piece is found, to past the last
// tick whose hit, shifted, can start in it.
Engine::HitWalk Engine::hitWalk(const Run& run, const Seg& seg, int lane, const LaneWalkCache::Entry& cached,
                                const RenderPiece& piece)
{
    const double step = cached.step;
    const int64_t first = tickFloor((piece.fromPpq - seg.start) / step);
    const double shift = piece.shifts[size_t(lane)];
    const int64_t shiftTicks = tickCeil(std::abs(shift) / (run.samplesPerQuarter * step));
    int64_t last = shiftTicks + tickCeil((piece.toPpq - seg.start) / step) + 2;
    if (std::isfinite(seg.length))
        last = std::min(last, tickCeil(seg.length / step) + 1);
    const int64_t lookback = cached.largestSpan + 2;
    // The tick at which this lane's shifted time reaches the range: a hit ending before it plays nothing there.
    const double reach = (piece.fromPpq - seg.start - (1.0 + shift) / run.samplesPerQuarter) / step;
    const int64_t begin = std::max<int64_t>({0, first - shiftTicks - lookback, tickFloor(reach) - lookback});
    const PatternLane& patternLane = run.project->patterns[seg.pattern].lanes[lane];
    return {cached.walk, patternLane, step, shift, seg.length - kPassEndTolerance, reach, begin, last};
}

// The hit that starts at the tick plays its repeats in the piece, and the repeats around the piece narrow the
// quiet samples. False where the walk ends: the hit starts past the piece, or the output has no room for a note.
bool Engine::playHit(Run& run, const Seg& seg, int lane, const HitWalk& walk, int64_t tick, int stepIndex,
                     const RenderPiece& piece, SampleSpan& quiet, HitList& hits)
{
    // Every repeat lies between the hit's start and its end; ticks only move later.
    const double hitBegin = swungTicks(tick, piece.swing) * walk.step;
    const double hitEnd = swungTicks(tick + walk.laneWalk.span[stepIndex], piece.swing) * walk.step;
    if (offsetOf(run, seg.start + hitEnd, walk.shift) < piece.from)
        return true;
    const double beginOffset = offsetOf(run, seg.start + hitBegin, walk.shift);
    if (beginOffset >= piece.to) {
        quiet.to = std::min(quiet.to, blockSamplePos + toTick(beginOffset));
        return false;
    }
    const Step& hit = walk.patternLane.steps[stepIndex];
    const RepeatTiming timing{hitBegin, hitEnd - hitBegin, std::clamp<int>(hit.repeats, 1, 8), walk.shift};
    const int inRange = repeatAtOrAfter(run, seg, timing, piece.from);
    const int beyond = repeatAtOrAfter(run, seg, timing, piece.to, inRange);
    narrowAroundRepeats(run, seg, timing, walk.passEnd, inRange, beyond, quiet);
    // The decisions are pure, so a hit with no repeat in the range needs none of them.
    if (beyond == inRange || !timing.inPass(inRange, walk.passEnd)
        || !hitPlays(run, seg, lane, hit, tick, hitBegin, piece))
        return true;
    if (!playRepeats(run, seg, lane, hit, timing, inRange, piece, hits)) {
        quiet.to = piece.samples.from;
        return false;
    }
    return true;
}

// The hit's last repeat before the range's end and its first from there on bound the quiet samples.
void Engine::narrowAroundRepeats(const Run& run, const Seg& seg, const RepeatTiming& timing, double passEnd,
                                 int inRange, int beyond, SampleSpan& quiet) const
{
    const auto sampleOf = [&](int repeat) {
        return blockSamplePos + toTick(offsetOf(run, seg.start + timing.time(repeat), timing.shiftSamples));
    };
    if (beyond > inRange && timing.inPass(beyond - 1, passEnd))
        quiet.from = std::max(quiet.from, sampleOf(beyond - 1) + 1);
    if (timing.inPass(beyond, passEnd))
        quiet.to = std::min(quiet.to, sampleOf(beyond));
}

// A hit before the trigger's sample belongs to the chain before it; a hit's probability plays it on its roll.
bool Engine::hitPlays(const Run& run, const Seg& seg, int lane, const Step& hit, int64_t tick, double hitBegin,
                      const RenderPiece& piece) const
{
    if (double(blockSamplePos) + offsetOf(run, seg.start + hitBegin, 0.0) < double(triggerSamplePos))
        return false;
    return hit.probability >= 100
        || hitRoll(piece.seedMix, triggerCount, lane, tick, seg.index) % 100 < hit.probability;
}

// The repeats of one hit spread evenly over its swung duration; none crosses into the next pass. Their offsets
// only grow, so the first one at or after an offset is estimated from the positions and then made exact;
// `repeats` when there is none.
int Engine::repeatAtOrAfter(const Run& run, const Seg& seg, const RepeatTiming& timing, int offset)
{
    const double from = run.ctx.ppqPos + offset / run.samplesPerQuarter - seg.start
        - (1.0 + timing.shiftSamples) / run.samplesPerQuarter;
    const double estimate = timing.duration > 0.0 ? (from - timing.begin) * timing.repeats / timing.duration : 0.0;
    int y = estimate > 0.0 ? int(std::min(estimate, double(timing.repeats))) : 0;
    while (y > 0 && offsetOf(run, seg.start + timing.time(y - 1), timing.shiftSamples) >= offset)
        --y;
    return repeatAtOrAfter(run, seg, timing, offset, y);
}

// The same, counting up from a repeat known to lie before the offset or to be the first at or after it.
int Engine::repeatAtOrAfter(const Run& run, const Seg& seg, const RepeatTiming& timing, int offset, int y)
{
    while (y < timing.repeats && offsetOf(run, seg.start + timing.time(y), timing.shiftSamples) < offset)
        ++y;
    return y;
}

// False once the output has no room for another note.
bool Engine::playRepeats(Run& run, const Seg& seg, int lane, const Step& hit, const RepeatTiming& timing,
                         int firstRepeat, const RenderPiece& piece, HitList& hits)
{
    for (int y = firstRepeat; y < timing.repeats; ++y) {
        const double time = timing.time(y);
        if (time >= seg.length - kPassEndTolerance)
            break;
        const double offset = offsetOf(run, seg.start + time, timing.shiftSamples);
        if (offset >= piece.to)
            break;
        const int velocity = hit.repeats <= 1 ? hit.velocity : repeatVelocity(hit, y);
        if (velocity == 0)
            continue;
        const int64_t shortEnd
            = blockSamplePos + int64_t(offsetOf(run, seg.start + time + kShortNote, timing.shiftSamples));
        if (!playNote(run, lane, int(offset), velocity, shortEnd, piece))
            return false;
        if (hits.count < kMaxHitsPerRender)
            hits.entries[hits.count++] = {int(offset), lane, seg.pattern};
    }
    return true;
}

// The lane's sounding note ends first: at the new note, or where a short note ends before it. Without room for
// the note-on and its own note-off the note-on is dropped and the sounding note goes on.
bool Engine::playNote(Run& run, int lane, int offset, int velocity, int64_t shortEndSample, const RenderPiece& piece)
{
    if (!hasRoom(run, 2))
        return false;
    const Project& project = *run.project;
    HeldNote& note = held[lane];
    if (note.active) {
        const int64_t shortEnd = note.offSample - blockSamplePos;
        if (note.offSample >= 0 && shortEnd < offset)
            deferShortNoteEnd(run, lane, int(std::max<int64_t>(piece.from, shortEnd)));
        else
            endHeldNote(run, lane, offset);
    }
    const uint8_t pitch = uint8_t(project.lanes[lane].note);
    run.out[run.count++] = {offset, uint8_t(0x90 + piece.channel), pitch, uint8_t(velocity)};
    holdNote(lane, {true, pitch, piece.channel, project.noteLength == NoteLength::Hold ? -1 : shortEndSample});
    return true;
}

void Engine::reportHits(HitList& hits)
{
    stableCountingSortBy(hits.entries.data(), hits.entries.data() + hits.count, hitScratch.data(), hitScratch.size(),
                         offsetCounts.data(), offsetCounts.size(), [](const Hit& h) { return h.sampleOffset; });
    for (int i = 0; i < hits.count; ++i)
        notifyHit(hits.entries[i].pattern, hits.entries[i].lane);
}

// Without a positive sample rate no position maps to a sample, and nothing is sequenced.
bool Engine::hasTimeScale(const Run& run)
{
    return run.samplesPerQuarter > 0.0 && std::isfinite(run.samplesPerQuarter);
}

double Engine::swingFraction() const
{
    return std::clamp(swing, 0, 100) / 200.0;
}

double Engine::shiftSamples(const Project& project, int lane, double sampleRate)
{
    return project.lanes[lane].shiftMs * sampleRate / 1000.0;
}

int Engine::visibleLaneCount(const Project& project)
{
    return std::clamp(project.visibleLanes, 1, kNumLanes);
}

uint8_t Engine::outputChannel(const Project& project)
{
    return uint8_t(std::clamp(project.midiChannel, 1, 16) - 1);
}

} // namespace cpn
