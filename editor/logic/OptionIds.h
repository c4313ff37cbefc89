#pragma once

namespace cpn {

// Option ids beyond the panel's own 0 to 10: the number fields of the expanded lane and of the bar.
inline constexpr int kOptionMidiChannel = 0;
inline constexpr int kOptionCaptureFrom = 1;
inline constexpr int kOptionCaptureTo = 2;
inline constexpr int kOptionPassThrough = 3;
inline constexpr int kOptionTriggerMode = 4;
inline constexpr int kOptionPatternStart = 5;
inline constexpr int kOptionNoteLength = 6;
inline constexpr int kOptionNoteStartLookup = 7;
inline constexpr int kOptionNoteNames = 8;
inline constexpr int kOptionHints = 9;
inline constexpr int kOptionDefaultZoom = 10;
inline constexpr int kOptionLaneLength = 100;
inline constexpr int kOptionLaneNote = 101;
inline constexpr int kOptionMasterLength = 102;
inline constexpr int kOptionNextPattern = 103;

// Fields whose value lives in the shown pattern.
constexpr bool patternOption(int id)
{
    return id == kOptionLaneLength || id == kOptionMasterLength || id == kOptionNextPattern;
}

} // namespace cpn
