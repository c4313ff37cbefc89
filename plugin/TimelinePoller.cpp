/*
 * Decides on each idle tick whether the track must be read again, through checks that run from
 * cheap to costly: the time since the last poll, the option, the bound table, the key, and last
 * the signature. Only a changed signature leads to a full reading.
 */
#include "plugin/TimelinePoller.h"

#include "plugin/TimelineReader.h"

namespace cpn {

bool TimelinePoller::throttled(int64_t nowMs)
{
    if (polledOnce && nowMs - lastPollMs < kPollIntervalMs)
        return true;
    polledOnce = true;
    lastPollMs = nowMs;
    return false;
}

// The next poll with the option on reads again; the engine's timeline is emptied once.
bool TimelinePoller::switchedOff(NoteTimeline& timeline)
{
    // The signature never comes out as 0, so with both reset the next enabled poll passes both
    // comparisons.
    keyValid = false;
    lastSignature = 0;
    if (!haveTimeline)
        return false;
    timeline = NoteTimeline();
    haveTimeline = false;
    return true;
}

bool TimelinePoller::bind()
{
    if (bound)
        return true;
    if (attempts >= kMaxBindAttempts)
        return false;
    ++attempts;
    if (!attach || !attach(api)) {
        bound = false;
        return false;
    }
    bound = static_cast<bool>(api.parent);
    return bound;
}

TimelinePoller::Key TimelinePoller::makeKey(int lo, int hi) const
{
    Key made;
    made.track = static_cast<MediaTrack*>(api.parent(1));
    made.project = static_cast<ReaProject*>(api.parent(3));
    made.changeCount = api.GetProjectStateChangeCount(made.project);
    made.lo = lo;
    made.hi = hi;
    return made;
}

bool TimelinePoller::poll(int64_t nowMs, bool enabled, int lo, int hi, NoteTimeline& timeline)
{
    if (throttled(nowMs))
        return false;
    if (!enabled)
        return switchedOff(timeline);
    if (!bind())
        return false;
    const Key now = makeKey(lo, hi);
    if (keyValid && now == key)
        return false;
    // Stored before the signature is compared, so a project change that leaves the track's notes
    // alone costs one hash, not one on every later poll.
    key = now;
    keyValid = true;
    const uint64_t signature = timelineSignature(api, lo, hi);
    if (signature == lastSignature)
        return false;
    lastSignature = signature;
    timeline = readTimeline(api, lo, hi);
    haveTimeline = !timeline.notes.empty();
    return true;
}

} // namespace cpn
