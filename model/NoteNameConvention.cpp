/*
 * Keeps the octave convention in one process-wide atomic, so threads can share it without a mutex.
 */
#include "model/NoteNameConvention.h"

#include <atomic>

namespace cpn {

namespace {

std::atomic<bool> gNoteNamesC3{false};

} // namespace

void setNoteNamesC3(bool c3)
{
    gNoteNamesC3.store(c3, std::memory_order_seq_cst);
}

bool noteNamesC3()
{
    return gNoteNamesC3.load(std::memory_order_seq_cst);
}

} // namespace cpn
