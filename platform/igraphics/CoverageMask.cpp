#include "platform/igraphics/CoverageMask.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace iplug::igraphics {

namespace {

// A span costs more than compositing some pixels through their coverage, four at a time, whether they
// are covered fully or not at all.
constexpr int kShortestFill = 16;
constexpr int kLongestGap = 16;
constexpr int kGroup = 4;

struct Run {
    int x;
    int w;
    bool full;
    friend bool operator==(const Run&, const Run&) = default;
};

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

// Widens the rim runs to whole groups of four pixels where the row has room, taking empty pixels beside
// them or the ends of long full runs, so that they are composited four at a time.
void padRims(std::vector<Run>& runs, int w)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        if (run.full)
            continue;
        int need = (kGroup - run.w % kGroup) % kGroup;
        Run* next = i + 1 < runs.size() ? &runs[i + 1] : nullptr;
        Run* before = i > 0 ? &runs[i - 1] : nullptr;
        const int empty = (next ? next->x : w) - (run.x + run.w);
        const int right = std::min(need, empty);
        run.w += right;
        need -= right;
        if (need > 0 && next && next->full && next->x == run.x + run.w && next->w - need >= kShortestFill) {
            next->x += need;
            next->w -= need;
            run.w += need;
            need = 0;
        }
        const int left = std::min(need, run.x - (before ? before->x + before->w : 0));
        run.x -= left;
        run.w += left;
        need -= left;
        if (need > 0 && before && before->full && before->x + before->w == run.x && before->w - need >= kShortestFill) {
            before->w -= need;
            run.x -= need;
            run.w += need;
        }
    }
}

// Each byte of p times a, over 255, rounded as pixman rounds it.
inline std::uint32_t scaled(std::uint32_t p, std::uint32_t a)
{
    std::uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Byte by byte, saturated at 255.
inline std::uint32_t added(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
    std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & 0x00FF00FFu;
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00010001u))) & 0x00FF00FFu;
    return rb | (ag << 8);
}

inline std::uint32_t over(std::uint32_t source, std::uint32_t destination)
{
    return added(source, scaled(destination, 255u - (source >> 24)));
}

#if defined(__SSE2__)
// Four pixels at a time as pixman's SSE2 code composites them, in 16-bit lanes: the same arithmetic as
// scaled and added, so that every pixel comes out alike.
struct Pixels4 {
    __m128i lo; // pixels 0 and 1, a 16-bit lane per channel
    __m128i hi;
};

inline __m128i scaled16(__m128i a, __m128i b)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

inline __m128i alphas16(__m128i p)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline Pixels4 widened(__m128i p)
{
    const __m128i zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(p, zero), _mm_unpackhi_epi8(p, zero)};
}

// Source (already through its coverage) over four destination pixels.
inline __m128i over4(const Pixels4& source, __m128i destination)
{
    const __m128i full = _mm_set1_epi16(0xFF);
    const Pixels4 d = widened(destination);
    const __m128i lo = scaled16(d.lo, _mm_sub_epi16(full, alphas16(source.lo)));
    const __m128i hi = scaled16(d.hi, _mm_sub_epi16(full, alphas16(source.hi)));
    return _mm_adds_epu8(_mm_packus_epi16(source.lo, source.hi), _mm_packus_epi16(lo, hi));
}

// The four coverage values, each in the four lanes of its pixel.
inline Pixels4 coverage4(std::uint32_t m)
{
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(m)), _mm_setzero_si128());
    const __m128i pairs = _mm_unpacklo_epi16(bytes, bytes); // m0 m0 m1 m1 m2 m2 m3 m3
    return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
}
#endif

void fillRow(std::uint32_t* row, int w, std::uint32_t colour, bool opaque)
{
    if (opaque) {
        std::fill_n(row, w, colour);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const Pixels4 source = widened(_mm_set1_epi32(int(colour)));
    for (; i + 4 <= w; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(row + i);
        _mm_storeu_si128(p, over4(source, _mm_loadu_si128(p)));
    }
#endif
    for (; i < w; ++i)
        row[i] = over(colour, row[i]);
}

void maskRow(std::uint32_t* row, const unsigned char* coverage, int w, std::uint32_t colour, bool opaque)
{
    int i = 0;
#if defined(__SSE2__)
    const Pixels4 source = widened(_mm_set1_epi32(int(colour)));
    const __m128i solid = _mm_set1_epi32(int(colour));
    for (; i + 4 <= w; i += 4) {
        std::uint32_t m;
        std::memcpy(&m, coverage + i, sizeof m);
        if (m == 0)
            continue;
        auto* p = reinterpret_cast<__m128i*>(row + i);
        if (m == 0xFFFFFFFFu && opaque) {
            _mm_storeu_si128(p, solid);
            continue;
        }
        const Pixels4 c = coverage4(m);
        _mm_storeu_si128(p, over4({scaled16(source.lo, c.lo), scaled16(source.hi, c.hi)}, _mm_loadu_si128(p)));
    }
#endif
    for (; i < w; ++i) {
        const std::uint32_t m = coverage[i];
        if (m == 255 && opaque)
            row[i] = colour;
        else if (m != 0)
            row[i] = over(scaled(colour, m), row[i]);
    }
}

} // namespace

CoverageMask::CoverageMask(const unsigned char* values, int w, int h, int stride)
{
    thread_local std::vector<Run> runs, above;
    thread_local std::vector<Band> bands;
    thread_local std::vector<Span> spans;
    thread_local std::vector<unsigned char> kept;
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
        if (runs == above && bands.back().y + bands.back().h == y) {
            ++bands.back().h;
        } else {
            bands.push_back({std::uint16_t(y), 1, std::uint32_t(spans.size()), std::uint32_t(runs.size()),
                             std::uint32_t(kept.size()), 0});
            for (const Run& run : runs) {
                spans.push_back({std::uint16_t(run.x), std::uint16_t(run.w), run.full});
                if (!run.full)
                    bands.back().rowValues += std::uint32_t(run.w);
            }
            above = runs;
        }
        for (const Run& run : runs)
            if (!run.full)
                kept.insert(kept.end(), row + run.x, row + run.x + run.w);
        x0 = std::min(x0, runs.front().x);
        x1 = std::max(x1, runs.back().x + runs.back().w);
    }
    if (bands.empty())
        return;
    mBands = std::uint32_t(bands.size());
    mSpans = std::uint32_t(spans.size());
    mBytes = bands.size() * sizeof(Band) + spans.size() * sizeof(Span) + kept.size();
    mData.reset(new unsigned char[mBytes]);
    std::memcpy(mData.get(), bands.data(), bands.size() * sizeof(Band));
    std::memcpy(mData.get() + bands.size() * sizeof(Band), spans.data(), spans.size() * sizeof(Span));
    std::memcpy(mData.get() + bands.size() * sizeof(Band) + spans.size() * sizeof(Span), kept.data(), kept.size());
    mLeft = x0;
    mTop = bands.front().y;
    mRight = x1;
    mBottom = bands.back().y + bands.back().h;
}

void CoverageMask::composite(std::uint32_t colour, const PixelTarget& target, int x, int y) const
{
    if (mBands == 0 || colour == 0)
        return;
    if (x + mLeft < 0 || y + mTop < 0 || x + mRight > target.width || y + mBottom > target.height)
        return;
    const bool opaque = colour >> 24 == 255;
    const Span* allSpans = spans();
    const unsigned char* coverage = values();
    for (const Band* band = bands(), *end = band + mBands; band != end; ++band) {
        const Span* first = allSpans + band->firstSpan;
        const Span* last = first + band->spans;
        const unsigned char* kept = coverage + band->values;
        unsigned char* line = target.data + std::ptrdiff_t(y + band->y) * target.stride + std::ptrdiff_t(x) * 4;
        for (int row = 0; row < band->h; ++row, line += target.stride) {
            auto* pixels = reinterpret_cast<std::uint32_t*>(line);
            for (const Span* span = first; span != last; ++span) {
                if (span->full) {
                    fillRow(pixels + span->x, span->w, colour, opaque);
                } else {
                    maskRow(pixels + span->x, kept, span->w, colour, opaque);
                    kept += span->w;
                }
            }
        }
    }
}

} // namespace iplug::igraphics
