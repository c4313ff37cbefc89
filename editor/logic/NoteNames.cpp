/*
 * Converts MIDI note numbers to names and typed text back to numbers, with middle note 60 as
 * either C4 or C3. parseNote trims spaces, then picks the number or the letter parser by the first
 * character, and both report failure as -1. The overloads without a convention argument read the
 * process-wide one on each call.
 */
#include "editor/logic/NoteNames.h"

#include "model/NoteNameConvention.h"

#include <algorithm>
#include <string_view>

namespace cpn {

namespace {

constexpr const char* kPitchNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
// Semitones above C, indexed by letter, so A and B come first with the highest values.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A to G
constexpr int kNoValue = -1;
constexpr int kHighestNote = 127;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits only, refused as soon as the value leaves the note range.
int parseNoteNumber(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return kNoValue;
        value = value * 10 + (c - '0');
        // Checking after each digit also keeps a long run of digits from overflowing value.
        if (value > kHighestNote)
            return kNoValue;
    }
    return value;
}

int parseNoteLetters(std::string_view text, bool c3)
{
    // Needs non-empty text, which parseNote ensures. Clearing this bit turns 'a' into 'A', and the
    // range check refuses what is not a letter from A to G.
    const char letter = char(text[0] & ~0x20); // fold to upper case
    if (letter < 'A' || letter > 'G')
        return kNoValue;
    int semitone = kLetterSemitones[letter - 'A'];
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == 'b' || text[0] == '#')) {
        // The semitone may leave 0..11 here and the sum below carries it into the next octave: Cb4
        // becomes 60 - 1 = 59, the same as B3.
        semitone += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    // At least one octave digit is required, and at most two keep the arithmetic small.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), isDigit))
        return kNoValue;
    int octave = 0;
    for (const char c : text)
        octave = octave * 10 + (c - '0');
    if (negative)
        octave = -octave;
    // A4 gives 12 * (4 + 1) + 9 = 69. The range check is needed because G9 is 127 but G#9 would be
    // 128.
    const int note = 12 * (octave + (c3 ? 2 : 1)) + semitone;
    return note >= 0 && note <= kHighestNote ? note : kNoValue;
}

} // namespace

bool isBlackKey(int n)
{
    switch (n % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

std::string noteName(int n, bool c3)
{
    const int note = std::clamp(n, 0, kHighestNote);
    // Inverse of the octave sum in parseNoteLetters: 60 / 12 - 1 gives C4, and note 0 is C-1, or
    // C-2 with c3.
    return std::string(kPitchNames[note % 12]) + std::to_string(note / 12 - (c3 ? 2 : 1));
}

std::string noteName(int n)
{
    return noteName(n, noteNamesC3());
}

int parseNote(const std::string& text, bool c3)
{
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty())
        return kNoValue;
    if (isDigit(trimmed[0]))
        return parseNoteNumber(trimmed);
    return parseNoteLetters(trimmed, c3);
}

int parseNote(const std::string& text)
{
    return parseNote(text, noteNamesC3());
}

} // namespace cpn
