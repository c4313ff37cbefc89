#pragma once

namespace cpn {

// The octave convention of note names, one flag for the whole process: true names note 60 C3, false C4.
// Any thread may read it; the last value stored wins across plug-in instances.
void setNoteNamesC3(bool c3);
bool noteNamesC3();

} // namespace cpn
