#include "engine/HeldNoteIndex.h"
#include "engine/NoteTimeline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace cpn {

namespace {

constexpr double kNoEnd = -std::numeric_limits<double>::infinity();

// A note whose start is not a number is never held nor starts at any position, so it is left out.
std::vector<uint32_t> entriesByPitch(const std::vector<TimelineNote>& notes, std::array<uint32_t, 257>& first)
{
    std::array<uint32_t, 256> count{};
    for (const TimelineNote& note : notes)
        if (!std::isnan(note.start))
            ++count[note.pitch];
    first[0] = 0;
    for (size_t p = 0; p < 256; ++p)
        first[p + 1] = first[p] + count[p];
    std::vector<uint32_t> order(first[256]);
    std::array<uint32_t, 256> next{};
    std::copy(first.begin(), first.end() - 1, next.begin());
    for (size_t i = 0; i < notes.size(); ++i)
        if (!std::isnan(notes[i].start))
            order[next[notes[i].pitch]++] = uint32_t(i);
    for (size_t p = 0; p < 256; ++p)
        std::stable_sort(order.begin() + first[p], order.begin() + first[p + 1],
                         [&](uint32_t a, uint32_t b) { return notes[a].start < notes[b].start; });
    return order;
}

void buildMaxEnds(const std::vector<TimelineNote>& notes, HeldNoteIndex& index)
{
    index.treeFirst[0] = 0;
    for (size_t p = 0; p < 256; ++p) {
        const uint32_t n = index.first[p + 1] - index.first[p];
        index.treeFirst[p + 1] = index.treeFirst[p] + (n ? 2 * std::bit_ceil(n) : 0);
    }
    index.maxEnds.assign(index.treeFirst[256], kNoEnd);
    for (size_t p = 0; p < 256; ++p) {
        double* tree = index.maxEnds.data() + index.treeFirst[p];
        const uint32_t leaves = (index.treeFirst[p + 1] - index.treeFirst[p]) / 2;
        for (uint32_t i = index.first[p]; i < index.first[p + 1]; ++i) {
            const double end = notes[index.noteOf[i]].end;
            tree[leaves + i - index.first[p]] = std::isnan(end) ? kNoEnd : end;
        }
        for (uint32_t v = leaves; v-- > 1;)
            tree[v] = std::max(tree[2 * v], tree[2 * v + 1]);
    }
}

// The rightmost leaf below `count` whose end lies beyond `limit`, or -1.
int64_t rightmostEndingAfter(const double* tree, uint32_t leaves, uint32_t count, double limit)
{
    const auto descend = [&](uint32_t v) {
        while (v < leaves)
            v = tree[2 * v + 1] > limit ? 2 * v + 1 : 2 * v;
        return int64_t(v - leaves);
    };
    uint32_t left = 0; // a prefix starts at a power of two, so only the root can come from the left side
    for (uint32_t l = leaves, r = leaves + count; l < r; l >>= 1, r >>= 1) {
        if (l & 1)
            left = l++;
        if ((r & 1) && tree[--r] > limit)
            return descend(r);
    }
    return left && tree[left] > limit ? descend(left) : -1;
}

} // namespace

HeldNoteIndex indexHeldNotes(const std::vector<TimelineNote>& notes)
{
    HeldNoteIndex index;
    index.noteCount = notes.size();
    index.built = true;
    index.noteOf = entriesByPitch(notes, index.first);
    index.starts.resize(index.noteOf.size());
    for (size_t i = 0; i < index.noteOf.size(); ++i)
        index.starts[i] = notes[index.noteOf[i]].start;
    buildMaxEnds(notes, index);
    return index;
}

// Both tests of the pass over every note are monotonic in the start, so each holds on one run of the sorted
// starts. A position that is not finite is held by no note and starts none.
int64_t searchHeldNote(const HeldNoteIndex& index, int pitch, double position, double tolerance)
{
    if (pitch < 0 || pitch > 255 || !std::isfinite(position))
        return -1;
    const uint32_t lo = index.first[size_t(pitch)];
    const uint32_t count = index.first[size_t(pitch) + 1] - lo;
    const double* starts = index.starts.data() + lo;
    const double* atOrAfter = std::partition_point(
        starts, starts + count, [&](double start) { return start - position < -tolerance; });
    if (atOrAfter != starts + count && *atOrAfter - position <= tolerance)
        return -1;
    const double* startedBefore = std::partition_point(
        starts, starts + count, [&](double start) { return position > start + tolerance; });
    const uint32_t candidates = uint32_t(startedBefore - starts);
    if (candidates == 0)
        return -1;
    const uint32_t tree = index.treeFirst[size_t(pitch)];
    const uint32_t leaves = (index.treeFirst[size_t(pitch) + 1] - tree) / 2;
    const int64_t entry = rightmostEndingAfter(index.maxEnds.data() + tree, leaves, candidates, position + tolerance);
    return entry < 0 ? -1 : int64_t(index.noteOf[lo + uint32_t(entry)]);
}

} // namespace cpn
