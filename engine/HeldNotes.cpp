#include "engine/Engine.h"
#include "engine/StableSort.h"

#include <algorithm>

namespace cpn {

// A note counts as ended only once its note-off is written, and every other event leaves room for the note-offs
// of the notes that sound, so a full output drops note-ons, never a note-off that a sounding note is owed.
void Engine::holdNote(int lane, const HeldNote& note)
{
    soundingCount += held[size_t(lane)].active ? 0 : 1;
    held[size_t(lane)] = note;
}

void Engine::markEnded(int lane)
{
    soundingCount -= held[size_t(lane)].active ? 1 : 0;
    held[size_t(lane)].active = false;
}

void Engine::append(Run& run, const MidiEvent& event)
{
    if (hasRoom(run, 1))
        run.out[run.count++] = event;
}

bool Engine::endHeldNote(Run& run, int lane, int offset)
{
    HeldNote& note = held[size_t(lane)];
    if (run.count >= run.capacity)
        return false;
    run.out[run.count++] = {offset, uint8_t(0x80 + note.channel), note.note, 0};
    markEnded(lane);
    return true;
}

// A short note that ends before its lane's next note-on ends as every short note that falls due does: after the
// notes that start at its sample, in lane order, wherever the block was cut. Its room is kept meanwhile.
void Engine::deferShortNoteEnd(Run& run, int lane, int offset)
{
    HeldNote& note = held[size_t(lane)];
    if (deferredCount == int(deferred.size())) {
        endHeldNote(run, lane, offset);
        return;
    }
    deferred[size_t(deferredCount++)] = {offset, lane, note.channel, note.note, false};
    markEnded(lane);
}

void Engine::releaseDueShortNotes(Run& run, int from, int to)
{
    int due = deferredCount;
    for (int lane = 0; lane < kNumLanes && due < int(deferred.size()); ++lane) {
        const HeldNote& note = held[size_t(lane)];
        if (note.active && note.offSample >= 0 && note.offSample < blockSamplePos + to)
            deferred[size_t(due++)]
                = {int(std::max<int64_t>(from, note.offSample - blockSamplePos)), lane, note.channel, note.note, true};
    }
    const auto key = [](const DueNoteOff& d) { return int64_t(d.offset) * kNumLanes + d.lane; };
    stableMergeSortBy(deferred.data(), deferred.data() + due, deferredScratch.data(), deferredScratch.size(), key);
    for (int i = 0; i < due; ++i) {
        const DueNoteOff& d = deferred[size_t(i)];
        if (d.stillHeld)
            endHeldNote(run, d.lane, d.offset);
        else if (run.count < run.capacity)
            run.out[run.count++] = {d.offset, uint8_t(0x80 + d.channel), d.note, 0};
    }
    deferredCount = 0;
}

} // namespace cpn
