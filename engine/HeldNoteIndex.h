#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cpn {

struct TimelineNote;

// Per pitch, the notes ordered by start (equal starts in list order) with a tree of the largest end over each
// power-of-two block, so that "the latest-starting note that starts before a position and ends after it" is
// found in logarithmic time. Built on the main thread; searched on the audio thread without allocation.
struct HeldNoteIndex {
    size_t noteCount = 0; // the length of the list it was built for; an empty list has nothing to index
    bool built = false;
    std::array<uint32_t, 257> first{}; // per pitch 0 to 255, its entries from first[p] to first[p + 1]
    std::array<uint32_t, 257> treeFirst{};
    std::vector<double> starts;
    std::vector<uint32_t> noteOf; // entry -> index in the note list
    std::vector<double> maxEnds;  // per pitch a tree of 2 * leaves nodes, root at 1, leaves padded with -inf
};

HeldNoteIndex indexHeldNotes(const std::vector<TimelineNote>& notes);

// The index of the held note in `notes`, or -1: the same answer as a pass over every note of the pitch, which
// gives up at a note starting within the tolerance of the position and otherwise keeps the latest start.
int64_t searchHeldNote(const HeldNoteIndex& index, int pitch, double position, double tolerance);

} // namespace cpn
