#include "engine/NoteTimeline.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {

constexpr double kTolerance = 1e-6;

// Kept repetitions are bounded by the cap. Of those that keep nothing, each note has at most the two that
// the item's ends clip away, plus this many for the whole build: only items whose positions are so large that
// rounding eats the notes reach it, however many items there are.
constexpr int64_t kLostRepetitionsBeyondClipped = 16 * int64_t(NoteTimeline::kMaxNotes);

// Host values may be anything; a repetition count is only formed from a finite, representable value.
bool toRepetition(double value, int64_t& out)
{
    constexpr double kLimit = 9.0e18;
    if (!std::isfinite(value) || value < -kLimit || value > kLimit)
        return false;
    out = int64_t(value);
    return true;
}

bool repetitionRange(const SourceItem& item, const SourceNote& note, double loopLength, int64_t& first, int64_t& last)
{
    if (loopLength <= 0.0) {
        first = last = 0;
        return true;
    }
    return toRepetition(std::ceil((item.start - note.end) / loopLength), first)
        && toRepetition(std::floor((item.end - note.start) / loopLength), last);
}

bool keepsPitch(const SourceNote& note, int lo, int hi)
{
    return !note.muted && note.pitch >= 0 && note.pitch <= 127 && note.pitch >= lo && note.pitch <= hi;
}

// A repetition lies inside both the item and the note, so it is never longer than either.
bool longerThanTolerance(double start, double end)
{
    return end > start + kTolerance;
}

void addRepetitions(const SourceItem& item, const SourceNote& note, double loopLength,
                    const std::function<double(double)>& barStartOf, const std::function<double(double)>& toQN,
                    int64_t& budget, std::vector<TimelineNote>& out)
{
    int64_t first = 0;
    int64_t last = 0;
    if (!repetitionRange(item, note, loopLength, first, last))
        return;
    for (int64_t k = first; k <= last && out.size() < NoteTimeline::kMaxNotes && budget > 0; ++k) {
        const double offset = double(k) * loopLength;
        double s = std::max(item.start, note.start + offset);
        double e = std::min(item.end, note.end + offset);
        if (!(e > s + kTolerance)) {
            --budget;
            continue;
        }
        if (item.timeBased && toQN) {
            s = toQN(s);
            e = toQN(e);
        }
        const double bar = barStartOf ? barStartOf(s + kTolerance) : 0.0;
        out.push_back({uint8_t(note.pitch), s, e, bar});
    }
}

} // namespace

NoteTimeline buildTimeline(const std::vector<SourceItem>& items, int lo, int hi,
                           const std::function<double(double)>& barStartOf,
                           const std::function<double(double)>& toQN)
{
    NoteTimeline timeline;
    std::vector<TimelineNote>& notes = timeline.notes;
    int64_t budget = kLostRepetitionsBeyondClipped;
    for (const SourceItem& item : items) {
        if (item.muted || !longerThanTolerance(item.start, item.end))
            continue;
        const double loopLength = item.looped && item.loopLength > kTolerance ? item.loopLength : 0.0;
        budget += 2 * int64_t(item.notes.size());
        for (const SourceNote& note : item.notes) {
            if (notes.size() >= NoteTimeline::kMaxNotes)
                break;
            if (keepsPitch(note, lo, hi) && longerThanTolerance(note.start, note.end))
                addRepetitions(item, note, loopLength, barStartOf, toQN, budget, notes);
        }
    }
    std::stable_sort(notes.begin(), notes.end(), [](const TimelineNote& a, const TimelineNote& b) {
        return a.start < b.start || (a.start == b.start && a.pitch < b.pitch);
    });
    indexTimeline(timeline);
    return timeline;
}

void indexTimeline(NoteTimeline& timeline)
{
    timeline.heldIndex = indexHeldNotes(timeline.notes);
}

bool isIndexed(const NoteTimeline& timeline)
{
    return timeline.heldIndex.built && timeline.heldIndex.noteCount == timeline.notes.size();
}

bool findHeldNote(const NoteTimeline& timeline, int pitch, double position, TimelineNote& out)
{
    if (isIndexed(timeline)) {
        const int64_t held = searchHeldNote(timeline.heldIndex, pitch, position, kTolerance);
        if (held >= 0)
            out = timeline.notes[size_t(held)];
        return held >= 0;
    }
    bool found = false;
    for (const TimelineNote& note : timeline.notes) {
        if (note.pitch != pitch)
            continue;
        if (std::abs(note.start - position) <= kTolerance)
            return false;
        if (position > note.start + kTolerance && note.end > position + kTolerance
            && (!found || !(note.start < out.start))) {
            out = note;
            found = true;
        }
    }
    return found;
}

} // namespace cpn
