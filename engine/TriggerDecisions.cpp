/*
 * Decides what a note-on, a note-off or a transport jump does to the playing pattern. The
 * functions only read the state they are given, so the caller has to carry out the action and
 * update that state before the next call. Positions count in quarter notes.
 */
#include "engine/TriggerDecisions.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {

constexpr double kSameNoteTolerance = 0.001;
constexpr int64_t kShortestGate = 32;

// The first 16th-note boundary counted from `base` at or after `position`.
double nextSixteenth(double base, double position)
{
    // The 1e-9 keeps a position a rounding error past a boundary on that boundary. From base 1.0,
    // position 1.3 gives ceil(1.2) = 2, so 1.5.
    return base + std::ceil((position - base) * 4.0 - 1e-9) * 0.25;
}

double barHolding(double base, double position, const BlockContext& context)
{
    const double barLength = context.timeSigNum * 4.0 / std::max(context.timeSigDen, 1);
    // In 7/8 a bar lasts 3.5, so position 8 from base 0 gives floor(2.28) = 2 and the bar at 7.
    return base + std::floor((position - base) / barLength + 1e-9) * barLength;
}

} // namespace

NoteOnDecision decideNoteOn(const TriggerState& state, int note, double position, const TimelineNote* held,
                            TriggerMode mode)
{
    const bool same = held && note == state.lastTriggerNote
        && std::abs(held->start - state.lastTriggerStart) < kSameNoteTolerance;
    // The same held note again only re-anchors a running latch; once stopped, it is ignored rather
    // than started again.
    if (mode == TriggerMode::Latch && same) {
        if (state.active)
            return {TriggerAction::Reanchor, true, false, false, 0.0};
        return {};
    }
    const bool stop = mode == TriggerMode::Latch && state.active && note == state.firstPattern;
    return {stop ? TriggerAction::Stop : TriggerAction::Start, held && !stop, !same || stop, true,
            held ? held->start : position};
}

bool noteOffStops(const TriggerState& state, int note, TriggerMode mode, int64_t samplesSinceTrigger)
{
    // A note-off fewer than 32 samples after the trigger does not stop the pattern.
    return state.active && mode == TriggerMode::Gate && samplesSinceTrigger >= kShortestGate
        && note == state.firstPattern;
}

bool jumpRestarts(const TriggerState& state, bool standaloneRunning, bool noteOnPending, double position,
                  double anchor, PatternStart start)
{
    if (standaloneRunning || noteOnPending || !state.active)
        return false;
    // A sixteenth anchor can lie up to 0.25 after its trigger: triggered at 1.1, it is 1.25, and
    // playing on from 1.1 is no jump back.
    const double tolerance = start == PatternStart::Bar ? 1e-9 : 0.25;
    return position < anchor - tolerance;
}

double anchorFor(double position, const TimelineNote* held, const BlockContext& context, PatternStart start)
{
    if (held)
        return start == PatternStart::Bar ? held->barStart : nextSixteenth(held->barStart, position);
    const double base = context.barValid ? context.barStartPpq : 0.0;
    return start == PatternStart::Trigger ? nextSixteenth(base, position) : barHolding(base, position, context);
}

} // namespace cpn
