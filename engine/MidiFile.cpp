#include "engine/MidiFile.h"
#include "engine/RadixSort.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {


void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// At most five bytes; returns how many were written.
size_t writeVarLen(uint8_t* out, uint32_t value)
{
    uint8_t groups[5];
    size_t count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(groups[count - 1 - i] | (i + 1 < count ? 0x80 : 0));
    return count;
}

void putVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    out.insert(out.end(), bytes, bytes + writeVarLen(bytes, value));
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

    // Channel events written into room made once: a delta of at most five bytes and three data bytes each. The
    // streams are each in order of tick and merge so that at one tick an earlier stream's events come first.
    template <size_t N>
    void channels(const std::array<std::vector<ClipEvent>, N>& streams)
    {
        std::array<size_t, N> next{};
        size_t total = 0;
        for (const std::vector<ClipEvent>& stream : streams)
            total += stream.size();
        size_t size = bytes.size();
        bytes.resize(size + 8 * total);
        for (;;) {
            size_t pick = N;
            for (size_t i = 0; i < N; ++i)
                if (next[i] < streams[i].size()
                    && (pick == N || streams[i][next[i]].tick < streams[pick][next[pick]].tick))
                    pick = i;
            if (pick == N)
                break;
            const ClipEvent& e = streams[pick][next[pick]++];
            size += writeVarLen(bytes.data() + size, uint32_t(e.tick - lastTick));
            lastTick = e.tick;
            bytes[size++] = e.status;
            bytes[size++] = e.data1;
            if (hasTwoDataBytes(e.status))
                bytes[size++] = e.data2;
        }
        bytes.resize(size);
    }

    void meta(int64_t tick, uint8_t type, const std::vector<uint8_t>& data)
    {
        delta(tick);
        bytes.push_back(0xFF);
        bytes.push_back(type);
        putVarLen(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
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

// The note track's channel events as four streams in order of tick: note-offs, the anchors, note-ons and the
// closing controller, the order in which they come at one tick; within each the clip's order.
std::array<std::vector<ClipEvent>, 4> noteTrackEvents(const ClipRender& clip, bool hostIsReaper)
{
    const auto ch = uint8_t(std::clamp(clip.channel, 0, 15));
    const int64_t length = clip.lengthTicks;
    std::vector<ClipEvent> ons;
    std::vector<ClipEvent> offs;
    ons.reserve(clip.notes.size());
    offs.reserve(clip.notes.size());
    for (const ClipNote& note : clip.notes) {
        ons.push_back({note.start, uint8_t(0x90 | ch), note.note, std::max<uint8_t>(note.velocity, 1)});
        offs.push_back({note.end, uint8_t(0x80 | ch), note.note, 0});
    }
    const auto tickOf = [](const ClipEvent& e) { return e.tick; };
    stableSortByTick(ons, tickOf);
    stableSortByTick(offs, tickOf);
    const std::array<ClipEvent, 2> anchors = lengthAnchors(ch, length);
    std::vector<ClipEvent> closing;
    // REAPER would end the item on the last whole beat; this controller carries it to the clip's end.
    if (hostIsReaper && length % kTicksPerQuarter != 0)
        closing.push_back({length, 0xB0, 123, 0});

    return {std::move(offs), {anchors.begin(), anchors.end()}, std::move(ons), std::move(closing)};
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
    noteTrack.channels(noteTrackEvents(clip, info.hostIsReaper));

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2};
    out.reserve(out.size() + 2 + 2 * 12 + tempoTrack.bytes.size() + noteTrack.bytes.size());
    out.push_back(uint8_t(kTicksPerQuarter >> 8));
    out.push_back(uint8_t(kTicksPerQuarter & 0xFF));
    tempoTrack.write(out, length);
    noteTrack.write(out, length);
    return out;
}

} // namespace cpn
