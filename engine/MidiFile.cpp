#include "engine/MidiFile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cpn {

namespace {

// At most five bytes; most deltas between a clip's events take one.
void putVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    if (value < 0x80) {
        out.push_back(uint8_t(value));
        return;
    }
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

// Channel events in order of tick: the clip's notes made into note-ons or note-offs as they are written, in
// the clip's order or through an order of positions, or a few fixed events.
struct EventStream {
    const ClipNote* notes = nullptr;
    const uint32_t* order = nullptr;
    const ClipEvent* events = nullptr;
    size_t size = 0;
    uint8_t status = 0;

    const ClipNote& note(size_t i) const { return notes[order != nullptr ? order[i] : i]; }

    bool ons() const { return (status & 0xF0) == 0x90; }

    int64_t tick(size_t i) const
    {
        if (events != nullptr)
            return events[i].tick;
        return ons() ? note(i).start : note(i).end;
    }

    ClipEvent at(size_t i) const
    {
        if (events != nullptr)
            return events[i];
        const ClipNote& n = note(i);
        if (ons())
            return {n.start, status, n.note, std::max<uint8_t>(n.velocity, 1)};
        return {n.end, status, n.note, 0};
    }
};

// A chunk written straight into the file; its length is filled in when it ends.
class Track {
public:
    explicit Track(std::vector<uint8_t>& file) : bytes(file), start(file.size())
    {
        bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    }

    void meta(int64_t tick, uint8_t type, const std::vector<uint8_t>& data)
    {
        delta(tick);
        bytes.push_back(0xFF);
        bytes.push_back(type);
        putVarLen(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }

    // The streams merge so that at one tick an earlier stream's events come first.
    template <size_t N>
    void channels(const std::array<EventStream, N>& streams)
    {
        std::array<size_t, N> next{};
        std::array<int64_t, N> ticks{};
        for (size_t i = 0; i < N; ++i)
            if (streams[i].size > 0)
                ticks[i] = streams[i].tick(0);
        for (;;) {
            size_t pick = N;
            for (size_t i = 0; i < N; ++i)
                if (next[i] < streams[i].size && (pick == N || ticks[i] < ticks[pick]))
                    pick = i;
            if (pick == N)
                return;
            const EventStream& stream = streams[pick];
            channel(stream.at(next[pick]));
            if (++next[pick] < stream.size)
                ticks[pick] = stream.tick(next[pick]);
        }
    }

    void end(int64_t endTick)
    {
        meta(endTick, 0x2F, {});
        const auto length = uint32_t(bytes.size() - start - 8);
        for (size_t i = 0; i < 4; ++i)
            bytes[start + 4 + i] = uint8_t(length >> (24 - 8 * i));
    }

private:
    void delta(int64_t tick)
    {
        putVarLen(bytes, uint32_t(tick - lastTick));
        lastTick = tick;
    }

    void channel(const ClipEvent& e)
    {
        delta(e.tick);
        bytes.push_back(e.status);
        bytes.push_back(e.data1);
        if (hasTwoDataBytes(e.status))
            bytes.push_back(e.data2);
    }

    std::vector<uint8_t>& bytes;
    size_t start;
    int64_t lastTick = 0;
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

// The positions of the notes in order of one of their ticks, of equal ticks in the clip's order; none when the
// clip's order is that order. A clip's ticks lie within its length, so counting them is the usual way.
std::vector<uint32_t> orderBy(const std::vector<ClipNote>& notes, int64_t ClipNote::*tick)
{
    std::vector<uint32_t> order;
    const auto earlier = [&](const ClipNote& a, const ClipNote& b) { return a.*tick < b.*tick; };
    if (std::is_sorted(notes.begin(), notes.end(), earlier))
        return order;
    const auto [least, most] = std::minmax_element(notes.begin(), notes.end(), earlier);
    const uint64_t span = uint64_t((*most).*tick - (*least).*tick);
    order.resize(notes.size());
    if (span > 4 * notes.size() + 65536) {
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return notes[a].*tick < notes[b].*tick; });
        return order;
    }
    const int64_t base = (*least).*tick;
    std::vector<uint32_t> first(span + 2);
    for (const ClipNote& note : notes)
        ++first[size_t(note.*tick - base) + 1];
    for (size_t k = 1; k < first.size(); ++k)
        first[k] += first[k - 1];
    for (size_t i = 0; i < notes.size(); ++i)
        order[first[size_t(notes[i].*tick - base)]++] = uint32_t(i);
    return order;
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
    const auto ch = uint8_t(std::clamp(clip.channel, 0, 15));
    const std::vector<uint8_t> name = textBytes(info.name);

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2};
    // Room once: two chunks of a few meta events, and at most eight bytes an event.
    out.reserve(out.size() + 2 + 2 * (8 + 12 + name.size()) + 32 + 8 * (2 * clip.notes.size() + 3));
    out.push_back(uint8_t(kTicksPerQuarter >> 8));
    out.push_back(uint8_t(kTicksPerQuarter & 0xFF));

    Track tempoTrack(out);
    tempoTrack.meta(0, 0x03, name);
    tempoTrack.meta(0, 0x58, timeSignatureBytes(info.numerator, info.denominator));
    tempoTrack.meta(0, 0x51, tempoBytes(info.tempo));
    tempoTrack.end(length);

    const std::vector<uint32_t> onOrder = orderBy(clip.notes, &ClipNote::start);
    const std::vector<uint32_t> offOrder = orderBy(clip.notes, &ClipNote::end);
    const auto ordered = [&](const std::vector<uint32_t>& order) { return order.empty() ? nullptr : order.data(); };
    const std::array<ClipEvent, 2> anchors = lengthAnchors(ch, length);
    // REAPER would end the item on the last whole beat; this controller carries it to the clip's end.
    const ClipEvent closing = {length, 0xB0, 123, 0};
    const bool closes = info.hostIsReaper && length % kTicksPerQuarter != 0;

    Track noteTrack(out);
    noteTrack.meta(0, 0x03, name);
    // At one tick: note-offs, the anchors, note-ons, the closing controller; within each the clip's order.
    noteTrack.channels(std::array<EventStream, 4>{{
        {clip.notes.data(), ordered(offOrder), nullptr, clip.notes.size(), uint8_t(0x80 | ch)},
        {nullptr, nullptr, anchors.data(), anchors.size(), 0},
        {clip.notes.data(), ordered(onOrder), nullptr, clip.notes.size(), uint8_t(0x90 | ch)},
        {nullptr, nullptr, &closing, closes ? size_t(1) : size_t(0), 0},
    }});
    noteTrack.end(length);
    return out;
}

} // namespace cpn
