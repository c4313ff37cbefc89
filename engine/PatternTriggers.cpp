/*
 * Starts, re-anchors and stops the pattern chain in answer to notes, transport jumps and
 * standalone play. A note-on or jump is judged by the free functions decideNoteOn and jumpRestarts
 * from a small TriggerState copy, and the outcome is carried out by trigger or stopChain. Both end
 * held notes before changing chain state, and setActive publishes that state to the rest of the
 * engine. triggerSamplePos, set at each start, is what a later note-off is timed against.
 */
#include "engine/Engine.h"

#include <algorithm>

namespace cpn {

TriggerState Engine::triggerState() const
{
    return {active, firstPattern, lastTriggerNote, lastTriggerStart};
}

void Engine::trigger(Run& run, int pattern, int offset, const TimelineNote* hostNote, bool newTrigger)
{
    // Held notes end at the same offset at which the new chain begins, before the anchor moves.
    releaseAll(run, offset);
    // A host note gives its own start, even if that lies before this block. Otherwise the offset
    // is turned into quarter notes: ppqPos 4.0, offset 12000 and 24000 samples per quarter give
    // 4.5.
    const double position = hostNote ? hostNote->start : run.ctx.ppqPos + offset / run.samplesPerQuarter;
    anchor = anchorFor(position, hostNote, run.ctx, run.project->patternStart);
    cachedSeg = {pattern, anchor, 0, 0.0};
    firstPattern = pattern;
    currentPattern = pattern;
    if (newTrigger)
        ++triggerCount;
    setActive(true, pattern);
    triggerSamplePos = blockSamplePos + offset;
}

void Engine::beginStandalone(Run& run, int pattern)
{
    releaseAll(run, 0);
    const int start = std::clamp(pattern, 0, kNumPatterns - 1);
    anchor = 0.0;
    cachedSeg = {start, 0.0, 0, 0.0};
    firstPattern = start;
    currentPattern = start;
    ++triggerCount;
    setActive(true, start);
    triggerSamplePos = blockSamplePos;
}

void Engine::setActive(bool on, int pattern)
{
    active = on;
    skipRanges.forgetAll();
    // -1 stands for no pattern playing.
    currentPlaying.exchange(on ? pattern : -1);
    if (!on)
        notify(-1, 0, 0);
}

// Only a running chain reports its stop, so stopped blocks do not flood the playhead ring.
void Engine::stopChain(Run& run, int offset)
{
    // Runs even when no chain is active, so notes still held are ended in either case.
    releaseAll(run, offset);
    if (active)
        setActive(false, firstPattern);
}

void Engine::releaseAll(Run& run, int offset)
{
    for (int lane = 0; lane < kNumLanes; ++lane)
        if (held[size_t(lane)].active)
            endHeldNote(run, lane, offset);
}

void Engine::triggerNoteOn(Run& run, int note, int offset, bool lookUp)
{
    const Project& project = *run.project;
    TimelineNote found;
    const TimelineNote* hostNote
        = lookUp && project.noteStartLookup && lookUpHeldNote(note, run.ctx.ppqPos, found) ? &found : nullptr;
    // The decision uses the exact position of the event, while the host note above is looked up at
    // the block start.
    const double position = run.ctx.ppqPos + offset / run.samplesPerQuarter;
    const NoteOnDecision decision = decideNoteOn(triggerState(), note, position, hostNote, project.triggerMode);
    switch (decision.action) {
    case TriggerAction::Start:
        trigger(run, note, offset, decision.useHeldNote ? hostNote : nullptr, decision.newTrigger);
        break;
    case TriggerAction::Reanchor:
        trigger(run, note, offset, hostNote, false);
        break;
    case TriggerAction::Stop:
        stopChain(run, offset);
        break;
    case TriggerAction::Ignore:
        break;
    }
    // Independent of the action, so even an ignored note can become the last trigger that later
    // decisions see.
    if (decision.remember) {
        lastTriggerNote = note;
        lastTriggerStart = decision.time;
    }
}

void Engine::triggerNoteOff(Run& run, int note, int offset)
{
    // The last argument is the samples since the trigger: started at 1020, a note-off at block
    // position 1512 and offset 8 gives 500.
    if (noteOffStops(triggerState(), note, run.project->triggerMode, blockSamplePos + offset - triggerSamplePos))
        stopChain(run, offset);
}

// A jump back before the anchor restarts the chain, unless the host is about to send the held
// trigger note again at the block start, which restarts it from the note's own start.
void Engine::followJump(Run& run, const MidiEvent* input, int inputCount)
{
    const Project& project = *run.project;
    if (active && !standaloneRunning && project.noteStartLookup) {
        TimelineNote found;
        const bool noteOnAtStart = std::any_of(input, input + inputCount, [this](const MidiEvent& e) {
            return e.sampleOffset == 0 && isNoteOn(e) && e.data1 == firstPattern;
        });
        if (noteOnAtStart && lookUpHeldNote(firstPattern, run.ctx.ppqPos, found))
            return;
    }
    // noteOnPending is false because the pending case has returned above.
    if (jumpRestarts(triggerState(), standaloneRunning, false, run.ctx.ppqPos, anchor, project.patternStart))
        trigger(run, firstPattern, 0, nullptr, true);
}

} // namespace cpn
