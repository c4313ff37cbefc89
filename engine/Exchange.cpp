/*
 * Passes data between the audio thread and the rest of the program. Projects and timelines go in
 * as freshly allocated snapshots, and requests go in as single atomic values where the latest one
 * wins. Playhead, hit and record events come back through one ring each: the notify methods push
 * and the poll methods pop one event a call.
 */
#include "engine/Engine.h"

#include <chrono>
#include <memory>
#include <utility>

namespace cpn {

Engine::Engine() : Engine(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

Engine::Engine(uint64_t seed) : randomSeed(seed)
{
    // A default project is published at once, so a snapshot exists before the first caller
    // supplies one.
    publish(Project());
}

Engine::~Engine() = default;

void Engine::publish(const Project& project)
{
    // Counting up before use gives each snapshot a new number, by which LaneWalkCache tells that
    // its walks are out of date.
    projects.publish(std::make_unique<ProjectSnapshot>(ProjectSnapshot{++publishedCount, project}));
}

// Every timeline the audio thread searches carries its index.
void Engine::publishTimeline(NoteTimeline&& timeline)
{
    if (!isIndexed(timeline))
        indexTimeline(timeline);
    timelines.publish(std::make_unique<NoteTimeline>(std::move(timeline)));
}

void Engine::publishTimeline(const NoteTimeline& timeline)
{
    publishTimeline(NoteTimeline(timeline));
}

void Engine::prepare(double, int)
{
    lastBlockValid = false;
    resetRequested.store(true);
}

void Engine::requestReset()
{
    resetRequested.store(true);
}

void Engine::requestAudition(int note, int velocity)
{
    // Both values travel in one store, so they cannot be read half updated: note 60 at velocity
    // 100 becomes 25660.
    auditionNote.exchange(velocity * 256 + note);
}

void Engine::requestStandalone(bool on, int pattern)
{
    if (on) {
        // Stored before the flag, so a reader that sees the flag set here does not get an older
        // pattern.
        standalonePattern.store(pattern);
        standaloneRequested.store(true);
        return;
    }
    standaloneRequested.store(false);
    recordArmed.store(false);
}

void Engine::setRecordArm(bool on)
{
    recordArmed.store(on);
}

int Engine::takeLastPlayedNote()
{
    return lastPlayedNote.exchange(-1);
}

int Engine::playingPattern() const
{
    return currentPlaying.load();
}

Engine::StandaloneState Engine::standaloneState() const
{
    const bool playing = standaloneRequested.load();
    // An arm set while standalone playback is off is kept but reported as false until it starts.
    return {playing, playing && recordArmed.load()};
}

bool Engine::pollPlayhead(PlayheadEvent& event)
{
    return playheadRing.pop(event);
}

bool Engine::pollHit(HitEvent& event)
{
    return hitRing.pop(event);
}

bool Engine::pollRecord(RecordEvent& event)
{
    return recordRing.pop(event);
}

bool Engine::lookUpHeldNote(int pitch, double position, TimelineNote& out)
{
    const NoteTimeline* timeline = timelines.acquire();
    const bool found = timeline && findHeldNote(*timeline, pitch, position, out);
    timelines.release();
    return found;
}

void Engine::notify(int pattern, int lane, int step)
{
    playheadRing.push({pattern, lane, step});
}

void Engine::notifyHit(int pattern, int lane)
{
    hitRing.push({pattern, lane});
}

void Engine::notifyRecord(const RecordEvent& event)
{
    recordRing.push(event);
}

} // namespace cpn
