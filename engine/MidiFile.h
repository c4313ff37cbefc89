#pragma once

#include "engine/ClipRender.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cpn {

// What the file says beside the notes: both tracks' name, the host's tempo and meter, and the host.
struct MidiFileInfo {
    std::string name;
    double tempo = 120.0;
    int32_t numerator = 4;
    int32_t denominator = 4;
    bool hostIsReaper = false;
};

// One channel event at a tick.
struct ClipEvent {
    int64_t tick = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// Controller 110 at the first and the last tick, so that the host's item spans the whole clip.
std::array<ClipEvent, 2> lengthAnchors(int channel, int64_t length);

// A Standard MIDI File of format 1 at 960 ticks per quarter: a tempo track and a note track.
std::vector<uint8_t> writeMidiFile(const ClipRender& clip, const MidiFileInfo& info);

} // namespace cpn
