#include "engine/MidiFile.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {

enum Rank : int32_t { NoteOff, Anchor, NoteOn, Closing };

struct Ranked {
    ClipEvent event;
    int32_t rank = 0;
};

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void putVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(uint8_t(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

bool hasTwoDataBytes(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind != 0xC0 && kind != 0xD0;
}

struct Track {
    std::vector<uint8_t> bytes;
    int64_t lastTick = 0;

    void delta(int64_t tick)
    {
        putVarLen(bytes, uint32_t(tick - lastTick));
        lastTick = tick;
    }

    void meta(int64_t tick, uint8_t type, const std::vector<uint8_t>& data)
    {
        delta(tick);
        bytes.push_back(0xFF);
        bytes.push_back(type);
        putVarLen(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }

    void channel(const ClipEvent& e)
    {
        delta(e.tick);
        bytes.push_back(e.status);
        bytes.push_back(e.data1);
        if (hasTwoDataBytes(e.status))
            bytes.push_back(e.data2);
    }

    void write(std::vector<uint8_t>& out, int64_t endTick)
    {
        meta(endTick, 0x2F, {});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, uint32_t(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
};

std::vector<uint8_t> textBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> timeSignatureBytes(int32_t numerator, int32_t denominator)
{
    const double power = std::round(std::log2(double(std::max(denominator, 1))));
    return {uint8_t(std::clamp(numerator, 1, 255)), uint8_t(std::clamp(power, 0.0, 6.0)), 24, 8};
}

std::vector<uint8_t> tempoBytes(double tempo)
{
    const double micros = tempo > 0.0 ? std::clamp(60'000'000.0 / tempo, 1.0, 16'777'215.0) : 500'000.0;
    const auto value = uint32_t(std::llround(micros));
    return {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

std::vector<Ranked> noteTrackEvents(const ClipRender& clip, bool hostIsReaper)
{
    const auto ch = uint8_t(std::clamp(clip.channel, 0, 15));
    const int64_t length = clip.lengthTicks;
    std::vector<Ranked> events;
    events.reserve(2 * clip.notes.size() + 3);
    for (const ClipEvent& anchor : lengthAnchors(ch, length))
        events.push_back({anchor, Anchor});
    // REAPER would end the item on the last whole beat; this controller carries it to the clip's end.
    if (hostIsReaper && length % kTicksPerQuarter != 0)
        events.push_back({{length, 0xB0, 123, 0}, Closing});
    for (const ClipNote& note : clip.notes) {
        events.push_back({{note.start, uint8_t(0x90 | ch), note.note, std::max<uint8_t>(note.velocity, 1)}, NoteOn});
        events.push_back({{note.end, uint8_t(0x80 | ch), note.note, 0}, NoteOff});
    }
    std::stable_sort(events.begin(), events.end(), [](const Ranked& a, const Ranked& b) {
        return a.event.tick != b.event.tick ? a.event.tick < b.event.tick : a.rank < b.rank;
    });
    return events;
}

} // namespace

std::array<ClipEvent, 2> lengthAnchors(int channel, int64_t length)
{
    const auto status = uint8_t(0xB0 | std::clamp(channel, 0, 15));
    return {{{0, status, 110, 0}, {std::max<int64_t>(length, 1) - 1, status, 110, 0}}};
}

std::vector<uint8_t> writeMidiFile(const ClipRender& clip, const MidiFileInfo& info)
{
    const int64_t length = clip.lengthTicks;

    Track tempoTrack;
    tempoTrack.meta(0, 0x03, textBytes(info.name));
    tempoTrack.meta(0, 0x58, timeSignatureBytes(info.numerator, info.denominator));
    tempoTrack.meta(0, 0x51, tempoBytes(info.tempo));

    Track noteTrack;
    noteTrack.meta(0, 0x03, textBytes(info.name));
    for (const Ranked& r : noteTrackEvents(clip, info.hostIsReaper))
        noteTrack.channel(r.event);

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2};
    out.push_back(uint8_t(kTicksPerQuarter >> 8));
    out.push_back(uint8_t(kTicksPerQuarter & 0xFF));
    tempoTrack.write(out, length);
    noteTrack.write(out, length);
    return out;
}

} // namespace cpn
