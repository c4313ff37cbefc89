#include "engine/MidiFile.h"

#include <algorithm>
#include <cmath>

namespace cpn {

namespace {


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

    // Channel events written into room made once: a delta of at most five bytes and three data bytes each.
    void channels(const std::vector<ClipEvent>& events)
    {
        size_t size = bytes.size();
        bytes.resize(size + 8 * events.size());
        for (const ClipEvent& e : events) {
            uint32_t value = uint32_t(e.tick - lastTick);
            lastTick = e.tick;
            uint8_t groups[5];
            int count = 0;
            do {
                groups[count++] = uint8_t(value & 0x7F);
                value >>= 7;
            } while (value != 0);
            while (count > 1)
                bytes[size++] = uint8_t(groups[--count] | 0x80);
            bytes[size++] = groups[0];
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

bool earlierTick(const ClipEvent& a, const ClipEvent& b)
{
    return a.tick < b.tick;
}

// A stable sort by tick: by digits of the tick for the note-offs of a rendered clip, whose ticks lie in
// 0 to the clip's length; any other list by the standard library's.
void sortByTick(std::vector<ClipEvent>& events)
{
    if (std::is_sorted(events.begin(), events.end(), earlierTick))
        return;
    const auto [least, most] = std::minmax_element(events.begin(), events.end(), earlierTick);
    if (least->tick < 0 || most->tick >= (int64_t(1) << 48)) {
        std::stable_sort(events.begin(), events.end(), earlierTick);
        return;
    }
    std::vector<ClipEvent> sorted(events.size());
    for (int shift = 0; shift < 48 && (most->tick >> shift) != 0; shift += 16) {
        std::vector<size_t> first(65537, 0);
        for (const ClipEvent& e : events)
            ++first[size_t((e.tick >> shift) & 0xFFFF) + 1];
        for (size_t d = 1; d < first.size(); ++d)
            first[d] += first[d - 1];
        for (const ClipEvent& e : events)
            sorted[first[size_t((e.tick >> shift) & 0xFFFF)]++] = e;
        events.swap(sorted);
    }
}

// The note track's channel events: at one tick note-offs come first, then the anchors, then note-ons, then the
// closing controller; within each kind the clip's order. Each kind is a stream in order of tick, so they merge.
std::vector<ClipEvent> noteTrackEvents(const ClipRender& clip, bool hostIsReaper)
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
    if (!std::is_sorted(ons.begin(), ons.end(), earlierTick))
        std::stable_sort(ons.begin(), ons.end(), earlierTick);
    sortByTick(offs);
    const std::array<ClipEvent, 2> anchors = lengthAnchors(ch, length);
    std::vector<ClipEvent> closing;
    // REAPER would end the item on the last whole beat; this controller carries it to the clip's end.
    if (hostIsReaper && length % kTicksPerQuarter != 0)
        closing.push_back({length, 0xB0, 123, 0});

    const std::array<std::pair<const ClipEvent*, const ClipEvent*>, 4> streams = {{
        {offs.data(), offs.data() + offs.size()},
        {anchors.data(), anchors.data() + anchors.size()},
        {ons.data(), ons.data() + ons.size()},
        {closing.data(), closing.data() + closing.size()},
    }};
    auto heads = streams;
    std::vector<ClipEvent> events;
    events.reserve(offs.size() + ons.size() + anchors.size() + closing.size());
    for (;;) {
        int next = -1;
        for (int i = 0; i < 4; ++i)
            if (heads[i].first != heads[i].second && (next < 0 || heads[i].first->tick < heads[next].first->tick))
                next = i;
        if (next < 0)
            return events;
        events.push_back(*heads[next].first++);
    }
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
