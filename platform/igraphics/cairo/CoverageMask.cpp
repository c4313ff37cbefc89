#include "platform/igraphics/cairo/CoverageMask.h"

#include "platform/igraphics/cairo/SolidOver.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace iplug::igraphics {

namespace {

// A span costs more than compositing some pixels through their coverage, four at a time, whether they
// are covered fully or not at all.
constexpr int kShortestFill = 16;
constexpr int kLongestGap = 16;
constexpr int kGroup = 4;

using Run = CoverageMask::Scratch::Run;

// The first pixel from x on whose value is not v.
int runEnd(const unsigned char* row, int x, int w, unsigned char v)
{
    const std::uint64_t pattern = 0x0101010101010101ull * v;
    for (; x + 8 <= w; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (const std::uint64_t differs = word ^ pattern)
            return x + std::countr_zero(differs) / 8; // little-endian: the first byte is the lowest
    }
    while (x < w && row[x] == v)
        ++x;
    return x;
}

int partialEnd(const unsigned char* row, int x, int w)
{
    while (x < w && row[x] != 0 && row[x] != 255)
        ++x;
    return x;
}

// The row's covered pixels as runs, left to right: long fully covered runs apart, the rest partial with
// short gaps kept inside.
void rowRuns(const unsigned char* row, int w, std::vector<Run>& runs)
{
    runs.clear();
    int x = runEnd(row, 0, w, 0);
    while (x < w) {
        const bool full = row[x] == 255;
        const int end = full ? runEnd(row, x, w, 255) : partialEnd(row, x, w);
        const bool fill = full && end - x >= kShortestFill;
        if (!fill && !runs.empty() && !runs.back().full && runs.back().x + runs.back().w == x)
            runs.back().w = end - runs.back().x;
        else
            runs.push_back({x, end - x, fill});
        x = end;
        const int next = runEnd(row, x, w, 0);
        if (next < w && next - x < kLongestGap && !runs.back().full)
            runs.back().w = next - runs.back().x; // the gap joins the rim run before it
        x = next;
    }
}

// Widens the rim runs to whole groups of four pixels where the row has room, so that they are composited
// four at a time: to the right first, then to the left, taking the empty pixels beside a run and then the
// near end of a long full run.
void padRims(std::vector<Run>& runs, int w)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        if (run.full)
            continue;
        int need = (kGroup - run.w % kGroup) % kGroup;
        const auto widen = [&](Run* beside, bool rightwards) {
            const int room = rightwards ? (beside ? beside->x : w) - (run.x + run.w)
                                        : run.x - (beside ? beside->x + beside->w : 0);
            int take = std::min(need, room);
            if (const int rest = need - take; rest > 0 && beside && beside->full && beside->w - rest >= kShortestFill) {
                beside->w -= rest;
                beside->x += rightwards ? rest : 0;
                take = need;
            }
            run.x -= rightwards ? 0 : take;
            run.w += take;
            need -= take;
        };
        widen(i + 1 < runs.size() ? &runs[i + 1] : nullptr, true);
        widen(i > 0 ? &runs[i - 1] : nullptr, false);
    }
}

} // namespace

CoverageMask::CoverageMask(const unsigned char* values, int w, int h, int stride, Scratch& scratch)
{
    auto& [runs, above, bands, spans, kept, line] = scratch;
    bands.clear();
    spans.clear();
    kept.clear();
    above.clear();
    int x0 = w, x1 = 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = values + std::size_t(y) * std::size_t(stride);
        rowRuns(row, w, runs);
        padRims(runs, w);
        if (runs.empty()) {
            above.clear();
            continue;
        }
        line.clear();
        for (const Run& run : runs)
            if (!run.full)
                line.insert(line.end(), row + run.x, row + run.x + run.w);
        Band* open = runs == above && bands.back().y + bands.back().h == y ? &bands.back() : nullptr;
        if (open && open->alike && !std::equal(line.begin(), line.end(), kept.begin() + open->values)) {
            if (open->h == 1)
                open->alike = false;
            else
                open = nullptr; // rows alike end here
        }
        if (!open) {
            Band band{std::uint16_t(y), 0, 0, 0, std::uint32_t(spans.size()), std::uint32_t(kept.size()), 0, true};
            for (const bool full : {false, true})
                for (const Run& run : runs)
                    if (run.full == full) {
                        spans.push_back({std::uint16_t(run.x), std::uint16_t(run.w)});
                        ++(full ? band.fills : band.rims);
                        band.rowValues += full ? 0 : std::uint32_t(run.w);
                    }
            bands.push_back(band);
            open = &bands.back();
            above = runs;
        }
        if (!open->alike || open->h == 0)
            kept.insert(kept.end(), line.begin(), line.end());
        ++open->h;
        x0 = std::min(x0, runs.front().x);
        x1 = std::max(x1, runs.back().x + runs.back().w);
    }
    if (bands.empty())
        return;
    mBands = std::uint32_t(bands.size());
    mSpans = std::uint32_t(spans.size());
    mBytes = bands.size() * sizeof(Band) + spans.size() * sizeof(Span) + kept.size();
    mData.reset(new unsigned char[mBytes]);
    unsigned char* out = mData.get();
    out = std::copy_n(reinterpret_cast<const unsigned char*>(bands.data()), bands.size() * sizeof(Band), out);
    out = std::copy_n(reinterpret_cast<const unsigned char*>(spans.data()), spans.size() * sizeof(Span), out);
    std::copy(kept.begin(), kept.end(), out); // a mask may keep no rim
    mLeft = x0;
    mTop = bands.front().y;
    mRight = x1;
    mBottom = bands.back().y + bands.back().h;
}

CPN_COMPOSITING_LOOP std::uint32_t CoverageMask::composite(std::uint32_t colour, const PixelTarget& target, int x,
                                                           int y, int rowFrom, int rowTo, std::uint32_t first) const
{
    if (colour == 0 || x + mLeft < 0 || y + mTop < 0 || x + mRight > target.width || y + mBottom > target.height)
        return mBands;
    const bool opaque = colour >> 24 == 255;
    const Span* allSpans = spans();
    const unsigned char* coverage = values();
    std::uint32_t index = first;
    for (const Band* band = bands() + first; index < mBands && y + band->y < rowTo; ++band, ++index) {
        const int from = std::max(y + band->y, rowFrom);
        const int to = std::min(y + band->y + band->h, rowTo);
        const Span* rims = allSpans + band->firstSpan;
        const Span* fills = rims + band->rims;
        unsigned char* start = target.data + std::ptrdiff_t(from) * target.stride + std::ptrdiff_t(x) * 4;
        for (const Span* span = fills; span != fills + band->fills; ++span) {
            unsigned char* line = start + std::ptrdiff_t(span->x) * 4;
            for (int row = from; row < to; ++row, line += target.stride)
                solid::overSpan(reinterpret_cast<std::uint32_t*>(line), span->w, colour, opaque);
        }
        if (band->rims > 0) {
            const std::size_t rowStep = band->alike ? 0 : band->rowValues;
            const unsigned char* rowKept = coverage + band->values + std::size_t(from - y - band->y) * rowStep;
            unsigned char* line = start;
            for (int row = from; row < to; ++row, line += target.stride, rowKept += rowStep) {
                auto* pixels = reinterpret_cast<std::uint32_t*>(line);
                const unsigned char* kept = rowKept;
                for (const Span* span = rims; span != fills; ++span) {
                    solid::overSpanThrough(pixels + span->x, kept, span->w, colour);
                    kept += span->w;
                }
            }
        }
        if (y + band->y + band->h > rowTo)
            break; // the band goes on in the next rows
    }
    return index;
}

} // namespace iplug::igraphics
