#include "engine/Engine.h"
#include "engine/StableSort.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {

constexpr double kJumpTolerance = 0.05;
// Hosts that keep their musical position in ticks round it: Ardour to its tick of 1/1920 of a quarter note, so a
// block's position is off by up to half a tick (6 samples at 120 beats per minute), and hits jitter by as much. A
// block that follows the one before keeps the position that block leads to while the host's value lies within a
// tick of it, moved only as far as needed to lie within half a tick of the host's: every value the host gives lies
// within half a tick of the exact position, so the kept one settles on it and no longer jitters. A value a tick
// or more away is a move of the host's own (a loop, a jump, the playhead set by the user) and is taken as given.
// A tempo change moves no position: the block before was led on at its own tempo.
constexpr double kHostTick = 1.0 / 1920.0;

bool isNoteEvent(uint8_t status)
{
    return status >= 0x80 && status <= 0x9F;
}

bool inCaptureRange(const Project& project, int note)
{
    return note >= project.captureFrom && note <= project.captureTo;
}

bool laneHasNote(const Project& project, int lanes, int note)
{
    for (int i = 0; i < lanes; ++i)
        if (project.lanes[i].note == note)
            return true;
    return false;
}

uint16_t channelBit(const MidiEvent& event)
{
    return uint16_t(1u << (event.status & 0x0F));
}

MidiEvent movedTo(const MidiEvent& event, int offset)
{
    return {offset, event.status, event.data1, event.data2};
}

void setBit(uint32_t& mask, int lane, bool on)
{
    // Shifting by a negative count or by 32 and more is undefined, hence the clamp.
    const uint32_t bit = 1u << std::clamp(lane, 0, kNumLanes - 1);
    mask = on ? mask | bit : mask & ~bit;
}

} // namespace

int Engine::process(const BlockContext& context, const MidiEvent* input, int inputCount, const ParamChange* changes,
                    int changeCount, MidiEvent* output, int capacity)
{
    Run run;
    run.ctx = withHostValuesInRange(context);
    run.out = output;
    run.capacity = std::max(capacity, 0);
    run.samplesPerQuarter = context.sampleRate * 60.0 / std::max(1.0, context.tempo);
    const ProjectSnapshot& snapshot = *projects.acquire();
    run.project = &snapshot.project;
    takeSnapshotValues(snapshot);
    skipRanges.beginBlock();
    playheadWalks.fill({});
    hitWalks.fill({});
    if (run.samplesPerQuarter != lastSamplesPerQuarter || run.ctx.sampleRate != lastSampleRate) {
        lastSamplesPerQuarter = run.samplesPerQuarter;
        lastSampleRate = run.ctx.sampleRate;
        skipRanges.forgetAll();
    }
    const int nS = std::max(context.numSamples, 0);

    resetIfRequested(run);
    if (run.ctx.playing && run.ctx.ppqValid && (standaloneRequested.load() || recordArmed.load())) {
        standaloneRequested.store(false);
        recordArmed.store(false);
    }
    bool standaloneStarts = false;
    BlockFlags flags = chooseMode(run, standaloneStarts);
    if (flags.sequencing)
        detectJump(run, input, inputCount, flags);
    if (standaloneStarts) {
        releaseAll(run, 0);
        beginStandalone(run, standalonePattern.load());
    }
    flags.recording = standaloneRunning && recordArmed.load();
    releaseChangedLanes(run);
    const bool auditioned = playAudition(run);
    renderPieces(run, input, inputCount, changes, changeCount, flags);
    if (auditioned)
        sortByOffset(run.out, run.out + run.count);
    if (standaloneRunning)
        standalonePpq += nS / run.samplesPerQuarter;
    blockSamplePos += nS;
    projects.release();
    return run.count;
}

// The block is rendered piece by piece up to each parameter point and each event that changes what plays, so
// that every change takes effect at its own sample; a point at an event's offset applies first. Every other event
// only goes out at its offset, before what the engine generates from there on: the sort that puts each piece in
// order keeps it ahead of generated events at its offset.
void Engine::renderPieces(Run& run, const MidiEvent* input, int inputCount, const ParamChange* changes,
                          int changeCount, const BlockFlags& flags)
{
    const int nS = std::max(run.ctx.numSamples, 0);
    int pos = 0;      // the offset of the latest event or point, as events are clamped in order
    int rendered = 0; // generated up to here
    int nextChange = 0;
    // Offsets never run backwards or reach the block's end: with 64 samples and pos at 10, 5
    // becomes 10 and 90 becomes 63. In an empty block pos stays 0.
    const auto clampOffset = [&](int offset) { return pos = std::clamp(offset, pos, pos < nS ? nS - 1 : pos); };
    const auto renderTo = [&](int offset) {
        generate(run, rendered, offset);
        rendered = offset;
    };
    const auto applyChangesUpTo = [&](int limit) {
        // Relies on changes sorted by offset, since it stops at the first one past the limit.
        for (; nextChange < changeCount && changes[nextChange].sampleOffset <= limit; ++nextChange) {
            // Rendering comes first so that notes before the change still follow the old value.
            renderTo(clampOffset(changes[nextChange].sampleOffset));
            applyChange(changes[nextChange]);
        }
    };
    for (int i = 0; i < inputCount; ++i) {
        applyChangesUpTo(input[i].sampleOffset);
        const int offset = clampOffset(input[i].sampleOffset);
        if (cutsPiece(run, input[i], flags))
            renderTo(offset);
        dispatch(run, input[i], offset, flags);
    }
    // Picks up the changes after the last event; the final call then generates the rest of the
    // block.
    applyChangesUpTo(nS);
    renderTo(nS);
}

// Trigger notes decide what plays from their sample on, and recorded notes find the pass that plays there.
bool Engine::cutsPiece(const Run& run, const MidiEvent& event, const BlockFlags& flags) const
{
    if (!isNoteEvent(event.status))
        return false;
    // During a standalone run dispatch ignores notes in the capture range, so they need no cut.
    if (inCaptureRange(*run.project, event.data1))
        return flags.sequencing && !standaloneRunning;
    return flags.recording && isNoteOn(event);
}

// Positions that large have lost their fraction in double precision, and a walk over them would never end.
BlockContext Engine::withHostValuesInRange(const BlockContext& context)
{
    BlockContext checked = context;
    // NaN fails this comparison too and is treated as out of range.
    const auto inRange = [](double position) { return std::abs(position) <= kLargestPosition; };
    if (!inRange(checked.ppqPos)) {
        checked.ppqValid = false;
        checked.ppqPos = 0.0;
    }
    if (!inRange(checked.barStartPpq)) {
        checked.barValid = false;
        checked.barStartPpq = 0.0;
    }
    return checked;
}

void Engine::takeSnapshotValues(const ProjectSnapshot& snapshot)
{
    if (snapshot.sequence == lastSeenSequence)
        return;
    lastSeenSequence = snapshot.sequence;
    skipRanges.forgetAll();
    swing = snapshot.project.swing;
    muted = snapshot.project.muted;
    soloed = snapshot.project.soloed;
}

void Engine::resetIfRequested(Run& run)
{
    // Reads and clears the flag in one atomic step, so a request arriving later is kept for the
    // next block.
    if (!resetRequested.exchange(false))
        return;
    stopChain(run, 0);
    standaloneRequested.store(false);
    recordArmed.store(false);
}

Engine::BlockFlags Engine::chooseMode(Run& run, bool& standaloneStarts)
{
    const bool requested = standaloneRequested.load();
    if (standaloneRunning && !requested) {
        stopChain(run, 0);
        standaloneRunning = false;
        lastBlockValid = false;
    }
    BlockFlags flags;
    if (requested) {
        if (!standaloneRunning) {
            standaloneRunning = true;
            standalonePpq = 0.0;
            // expectedPpq belongs to the clock used before, so it must not be compared with the
            // new one.
            lastBlockValid = false;
            standaloneStarts = true;
        }
        // Presents the standalone clock as a playing host, without bar or loop, so the later steps
        // need no separate path for it.
        run.ctx.playing = true;
        run.ctx.ppqValid = true;
        run.ctx.ppqPos = standalonePpq;
        run.ctx.barValid = false;
        run.ctx.loopEnabled = false;
        flags.sequencing = true;
    } else if (run.ctx.playing && run.ctx.ppqValid) {
        flags.sequencing = true;
    } else {
        stopChain(run, 0);
        lastTriggerNote = -1;
        lastBlockValid = false;
    }
    return flags;
}

void Engine::detectJump(Run& run, const MidiEvent* input, int inputCount, BlockFlags& flags)
{
    flags.discontinuity = true;
    const double hostDrift = std::abs(run.ctx.ppqPos - expectedPpq);
    if (lastBlockValid && hostDrift < kHostTick)
        run.ctx.ppqPos = std::clamp(expectedPpq, run.ctx.ppqPos - kHostTick / 2.0, run.ctx.ppqPos + kHostTick / 2.0);
    if (lastBlockValid) {
        if (hostDrift > kJumpTolerance) {
            releaseAll(run, 0);
            followJump(run, input, inputCount);
        } else {
            flags.discontinuity = false;
        }
    }
    // What the walks of the block before found carries over while the transport runs on.
    if (flags.discontinuity)
        skipRanges.forgetAll();
    else
        skipRanges.runOn(std::abs(run.ctx.ppqPos - expectedPpq) * run.samplesPerQuarter);
    expectedPpq = run.ctx.ppqPos + std::max(run.ctx.numSamples, 0) / run.samplesPerQuarter;
    lastBlockValid = true;
}

// A lane that left the visible range, or whose note or channel changed, never leaves its note hanging.
void Engine::releaseChangedLanes(Run& run)
{
    const Project& project = *run.project;
    const uint8_t channel = outputChannel(project);
    for (int i = 0; i < kNumLanes; ++i) {
        const HeldNote& note = held[i];
        // Compares with the note and channel stored when the note began, since its note-off has to
        // match those.
        if (note.active
            && (i >= visibleLaneCount(project) || project.lanes[i].note != note.note || note.channel != channel))
            endHeldNote(run, i, 0);
    }
}

bool Engine::playAudition(Run& run)
{
    // Taken even if it then cannot play, so a request is not repeated in a later block.
    const int request = auditionNote.exchange(-1);
    // Room for both events is required, so that no note-on goes out without its note-off.
    if (request < 0 || run.ctx.numSamples <= 0 || !hasRoom(run, 2))
        return false;
    const uint8_t channel = outputChannel(*run.project);
    const uint8_t note = uint8_t(request & 0x7F);
    // The velocity sits above the low eight bits: 25660 is 100 * 256 + 60, note 60 at velocity
    // 100. A request below 256 plays at 1.
    const uint8_t velocity = uint8_t(request < 256 ? 1 : std::min(request / 256, 127));
    append(run, {0, uint8_t(0x90 + channel), note, velocity});
    append(run, {run.ctx.numSamples == 1 ? 0 : 1, uint8_t(0x80 + channel), note, 0});
    return true;
}

void Engine::applyChange(const ParamChange& change)
{
    if (change.kind == 0) {
        const int32_t value = std::clamp(change.value, 0, 100);
        if (value != swing)
            skipRanges.forgetAll();
        swing = value;
    }
    else if (change.kind == 1)
        setBit(muted, change.lane, change.value != 0);
    else
        setBit(soloed, change.lane, change.value != 0);
}

void Engine::dispatch(Run& run, const MidiEvent& event, int offset, const BlockFlags& flags)
{
    if (!isNoteEvent(event.status)) {
        append(run, movedTo(event, offset));
        return;
    }
    const int note = event.data1;
    const bool noteOn = isNoteOn(event);
    if (noteOn)
        lastPlayedNote.exchange(note);
    // Comes before the range test, because a note that passed may lie inside the range by now.
    if (!noteOn && releasePassedNote(run, event, offset))
        return;
    if (!inCaptureRange(*run.project, note)) {
        passOutsideNote(run, event, offset, flags.recording);
        return;
    }
    if (!flags.sequencing || standaloneRunning)
        return;
    // The last argument is true only for a note-on at sample 0 of a block that starts or jumps.
    if (noteOn)
        triggerNoteOn(run, note, offset, flags.discontinuity && event.sampleOffset == 0);
    else
        triggerNoteOff(run, note, offset);
}

// Every note-on that passes is remembered, so its note-off passes too, whatever the options or the
// capture range say by then.
bool Engine::releasePassedNote(Run& run, const MidiEvent& event, int offset)
{
    // One bit per channel, so the same note held on two channels is released separately.
    uint16_t& channels = thruHeld[event.data1 & 0x7F];
    if (!(channels & channelBit(event)))
        return false;
    channels &= uint16_t(~channelBit(event));
    append(run, movedTo(event, offset));
    return true;
}

void Engine::passOutsideNote(Run& run, const MidiEvent& event, int offset, bool recording)
{
    const Project& project = *run.project;
    if (!isNoteOn(event)) {
        // No passed note-on matches this note-off, so the option alone decides.
        if (project.passThrough)
            append(run, movedTo(event, offset));
        return;
    }
    const int note = event.data1;
    if (recording)
        recordNote(run, note, event.data2, offset);
    // While recording, a note that belongs to a visible lane passes even with the option off.
    if (!project.passThrough && !(recording && laneHasNote(project, visibleLaneCount(project), note)))
        return;
    thruHeld[note & 0x7F] |= channelBit(event);
    append(run, movedTo(event, offset));
}

void Engine::sortByOffset(MidiEvent* first, MidiEvent* last)
{
    // Stability matters beyond input order: in a one-sample block the audition's note-on and
    // note-off share offset 0 and must keep their order.
    stableCountingSortBy(first, last, outputScratch.data(), outputScratch.size(), offsetCounts.data(),
                         offsetCounts.size(), [](const MidiEvent& e) { return e.sampleOffset; });
}

} // namespace cpn
