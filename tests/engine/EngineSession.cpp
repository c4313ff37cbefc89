/*
 * Plays the host for engine tests and turns the output into lists that are easy to compare.
 * Session keeps two counts: clock runs with each block, while sinceOrigin runs only during play
 * and restarts at a jump. A block asks context() for the position, runs the engine, stamps the
 * output with absolute samples and only then advances. play() cuts a longer stretch into such
 * blocks, and pairNotes() joins the resulting events into notes.
 */
#include "tests/engine/EngineSession.h"

#include <algorithm>
#include <cmath>

namespace cpn {

// GoogleTest finds PrintTo through the namespace of the argument's type, so this one has to be in
// cpn and not in cpn::test. std::hex stays set on a stream until std::dec undoes it.
void PrintTo(const MidiEvent& e, std::ostream* os)
{
    *os << "{" << e.sampleOffset << ", 0x" << std::hex << int(e.status) << std::dec << ", " << int(e.data1) << ", "
        << int(e.data2) << "}";
}

} // namespace cpn

namespace cpn::test {

void PrintTo(const Played& p, std::ostream* os)
{
    *os << "{" << p.sample << ", 0x" << std::hex << int(p.status) << std::dec << ", " << int(p.data1) << ", "
        << int(p.data2) << "}";
}

void PrintTo(const PlayedNote& n, std::ostream* os)
{
    *os << "{on " << n.on << ", off " << n.off << ", note " << n.note << ", vel " << n.velocity << "}";
}

MidiEvent noteOn(int offset, int note, int velocity, int channel)
{
    return {offset, uint8_t(0x90 + channel), uint8_t(note), uint8_t(velocity)};
}

MidiEvent noteOff(int offset, int note, int channel)
{
    return {offset, uint8_t(0x80 + channel), uint8_t(note), 0};
}

// Each note-on takes the first later note-off of the same note, whatever its channel. Two note-ons
// at 0 and 10 before one note-off at 20 therefore both end at 20. A note that is not ended keeps
// off at -1.
std::vector<PlayedNote> pairNotes(const std::vector<Played>& played)
{
    std::vector<PlayedNote> notes;
    for (size_t i = 0; i < played.size(); ++i) {
        const Played& e = played[i];
        // By MIDI convention a note-on with velocity 0 is a note-off.
        if ((e.status & 0xF0) != 0x90 || e.data2 == 0)
            continue;
        PlayedNote note{e.sample, -1, e.data1, e.data2};
        for (size_t j = i + 1; j < played.size(); ++j) {
            const Played& f = played[j];
            const bool off = (f.status & 0xF0) == 0x80 || ((f.status & 0xF0) == 0x90 && f.data2 == 0);
            if (off && f.data1 == e.data1) {
                note.off = f.sample;
                break;
            }
        }
        notes.push_back(note);
    }
    return notes;
}

Session::Session(const Project& project, uint64_t seed) : engineObject(std::make_unique<Engine>(seed))
{
    engineObject->publish(project);
}

// Derived from a whole sample count, so rounding errors do not add up over many blocks. Changing
// tempo or sampleRate without jumpTo moves the position: 24000 samples are 1 quarter at 120 bpm
// and 2 at 240.
double Session::position() const
{
    return origin + double(sinceOrigin) / samplesPerQuarter();
}

void Session::jumpTo(double ppq)
{
    origin = ppq;
    sinceOrigin = 0;
}

BlockContext Session::context(int frames) const
{
    BlockContext context;
    context.sampleRate = sampleRate;
    context.numSamples = frames;
    context.playing = playing;
    context.tempo = tempo;
    context.ppqValid = true;
    context.ppqPos = position();
    const double bar = timeSigNum * 4.0 / timeSigDen;
    context.barValid = barValid;
    // The small addend keeps a position that rounding left just below a bar line from falling into
    // the bar before. In 6/8 a bar is 3 quarters, so position 7 gives 6.
    context.barStartPpq = barValid ? std::floor(context.ppqPos / bar + 1e-9) * bar : 0.0;
    context.timeSigNum = timeSigNum;
    context.timeSigDen = timeSigDen;
    return context;
}

void Session::advance(int frames)
{
    clock += std::max(frames, 0);
    if (playing)
        sinceOrigin += std::max(frames, 0);
}

std::vector<MidiEvent> Session::block(int frames, const std::vector<MidiEvent>& input,
                                      const std::vector<ParamChange>& changes)
{
    std::vector<MidiEvent> out(2048);
    const int count = engine().process(context(frames), input.data(), int(input.size()), changes.data(),
                                       int(changes.size()), out.data(), int(out.size()));
    out.resize(size_t(count));
    // Must run before advance(), while clock is still the first sample of this block.
    for (const MidiEvent& e : out)
        played.push_back({clock + e.sampleOffset, e.status, e.data1, e.data2});
    advance(frames);
    return out;
}

std::vector<Played> Session::play(int64_t total, const std::vector<int>& sizes, const std::vector<TimedEvent>& input)
{
    const size_t first = played.size();
    const int64_t start = clock;
    size_t nextInput = 0;
    for (size_t b = 0; clock - start < total; ++b) {
        // The last block is cut to fit: 1000 samples in blocks of 300 end with one of 100. sizes
        // must hold a positive number, or the loop would not end.
        const int frames = int(std::min<int64_t>(sizes[b % sizes.size()], total - (clock - start)));
        std::vector<MidiEvent> events;
        // Input has to be sorted, with samples counted from the start of this call. In blocks of
        // 64, sample 100 goes to the second block at offset 36.
        for (; nextInput < input.size() && input[nextInput].sample < clock - start + frames; ++nextInput) {
            MidiEvent e = input[nextInput].event;
            e.sampleOffset = int(input[nextInput].sample - (clock - start));
            events.push_back(e);
        }
        block(frames, events);
    }
    return {played.begin() + std::ptrdiff_t(first), played.end()};
}

} // namespace cpn::test
