#pragma once

#include "engine/Engine.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace cpn {
void PrintTo(const MidiEvent& e, std::ostream* os);
}

namespace cpn::test {

inline constexpr uint64_t kSeed = 0x5EED;

MidiEvent noteOn(int offset, int note, int velocity = 100, int channel = 0);
MidiEvent noteOff(int offset, int note, int channel = 0);

// An engine event at its absolute sample.
struct Played {
    int64_t sample = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    friend bool operator==(const Played&, const Played&) = default;
};

struct TimedEvent {
    int64_t sample = 0;
    MidiEvent event;
};

// A note of the output: note-on to its note-off, in absolute samples.
struct PlayedNote {
    int64_t on = 0;
    int64_t off = -1;
    int note = 0;
    int velocity = 0;
    friend bool operator==(const PlayedNote&, const PlayedNote&) = default;
};

void PrintTo(const Played& p, std::ostream* os);
void PrintTo(const PlayedNote& n, std::ostream* os);

std::vector<PlayedNote> pairNotes(const std::vector<Played>& played);

// Drives one engine as a host would: a transport that runs from a position and blocks in order.
class Session {
public:
    explicit Session(const Project& project = Project(), uint64_t seed = kSeed);

    Engine& engine() { return *engineObject; }

    // One block at the transport's position; the transport advances while playing.
    std::vector<MidiEvent> block(int frames, const std::vector<MidiEvent>& input = {},
                                 const std::vector<ParamChange>& changes = {});
    // Plays `total` samples cut into blocks of `sizes` (repeated), with input at absolute samples.
    std::vector<Played> play(int64_t total, const std::vector<int>& sizes, const std::vector<TimedEvent>& input = {});
    void jumpTo(double ppq);
    double position() const;
    // The context of the next block, and the step past it, for callers that run the engine themselves.
    BlockContext context(int frames) const;
    void advance(int frames);
    double samplesPerQuarter() const { return sampleRate * 60.0 / tempo; }

    bool playing = true;
    bool barValid = true;
    double sampleRate = 48000.0;
    double tempo = 120.0;
    int timeSigNum = 4;
    int timeSigDen = 4;
    int64_t clock = 0; // absolute sample of the next block
    std::vector<Played> played;

private:
    std::unique_ptr<Engine> engineObject;
    double origin = 0.0;
    int64_t sinceOrigin = 0;
};

} // namespace cpn::test
