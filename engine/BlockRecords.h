#pragma once

#include <cstdint>

namespace cpn {

// The host's transport for one audio block.
struct BlockContext {
    double sampleRate = 48000.0;
    int32_t numSamples = 0;
    bool playing = false;
    double tempo = 120.0;
    bool ppqValid = false;
    double ppqPos = 0.0;
    bool barValid = false;
    double barStartPpq = 0.0;
    int32_t timeSigNum = 4;
    int32_t timeSigDen = 4;
    bool loopEnabled = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
};

// A note-on with data2 0 counts as a note-off.
struct MidiEvent {
    int32_t sampleOffset = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    friend bool operator==(const MidiEvent&, const MidiEvent&) = default;
};

inline bool isNoteOn(const MidiEvent& event)
{
    return (event.status & 0xF0) == 0x90 && event.data2 > 0;
}

// One host point of swing (kind 0), mute (1) or solo (2).
struct ParamChange {
    int32_t sampleOffset = 0;
    uint8_t kind = 0;
    int32_t lane = 0;
    int32_t value = 0;
};

} // namespace cpn
