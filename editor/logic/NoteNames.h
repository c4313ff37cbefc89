#pragma once

#include <string>

namespace cpn {

// Black keys by pitch class; the remainder keeps the sign of n, so negative notes are never black.
bool isBlackKey(int n);

// Name of a note (clamped to 0..127): sharps only, 60 is C4, or C3 with `c3`.
std::string noteName(int n, bool c3);
// The same in the process-wide convention.
std::string noteName(int n);

// A typed note, as a number 0..127 or a name; -1 when the text is neither.
int parseNote(const std::string& text, bool c3);
// The same in the process-wide convention.
int parseNote(const std::string& text);

} // namespace cpn
