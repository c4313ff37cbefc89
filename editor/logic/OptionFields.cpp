/*
 * Holds the fixed table describing the option fields and gives access to it by id. optionFieldInfo
 * demands a valid id and ends the program otherwise, while settingField accepts whatever id it is
 * given.
 */
#include "editor/logic/OptionFields.h"

#include <cstdlib>

namespace cpn {

namespace {

// Lookups use the id as the position, so row i must hold id i and a new field goes at the end. Row
// 2 has a null label, which readers must allow for.
constexpr OptionField kOptionFields[kOptionFieldCount] = {
    {0, true, false, false, "MIDI channel", "MIDI output channel"},
    {1, true, false, false, "Capture range", "Lowest note that triggers a pattern"},
    {2, true, false, false, nullptr, "Highest note that triggers a pattern"},
    {3, false, false, false, "Pass notes", "On: notes outside the capture range pass through.\nOther MIDI always passes"},
    {4, false, false, false, "Trigger mode",
     "Gate: the pattern plays while its note is held.\nLatch: a note switches pattern, the same note again stops"},
    {5, false, false, false, "Pattern start",
     "Bar-aligned: steps follow the host's bars.\nRestart at trigger: step 1 at the next 1/16 after the note-on"},
    {6, false, false, false, "Note length",
     "Hold until the next hit, or a short 1/32 gate\n(sooner if the next hit comes earlier)"},
    {7, false, false, true, "Sync to note start",
     "On: starting play or jumping into the middle of a held trigger note\nplays the pattern as if play had started "
     "at the note's start"},
    {8, false, true, false, "Note names", "Which octave number middle note 60 gets:\nC4 = 60 or C3 = 60"},
    {9, false, true, false, "Hints", "Tooltips on or off"},
    {10, true, true, false, "Default zoom", "Zoom of a new window"},
};

} // namespace

const OptionField& optionFieldInfo(int i)
{
    // Checked in every build: ids 100 to 103 have no row, and reading past the table would go unnoticed.
    if (i < 0 || i >= kOptionFieldCount)
        std::abort();
    // The reference stays valid for the whole run, as the table is constant and static.
    return kOptionFields[i];
}

bool settingField(int id)
{
    // The range is tested before the table is read, so id 100 gives false instead of aborting.
    return id >= 0 && id < kOptionFieldCount && kOptionFields[id].setting;
}

} // namespace cpn
