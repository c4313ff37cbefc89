#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The loops that composite are built twice on x86-64, once for processors with AVX2, whose wider stores
// fill faster; the processor's own is picked when the program loads. GCC only: clang 14 does not resolve a
// cloned function called from another file.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define CPN_COMPOSITING_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define CPN_COMPOSITING_LOOP
#endif

// A solid premultiplied colour composited over premultiplied ARGB32 pixels, through coverage or not, as
// pixman's OVER composites it: the same arithmetic, so that every pixel comes out alike.
namespace iplug::igraphics::solid {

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
// Four pixels at a time as pixman's SSE2 code composites them, in 16-bit lanes.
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

// Fully covered pixels; opaque tells whether the colour is.
inline void overSpan(std::uint32_t* row, int w, std::uint32_t colour, bool opaque)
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

// Pixels through their coverage values.
inline void overSpanThrough(std::uint32_t* row, const unsigned char* coverage, int w, std::uint32_t colour)
{
#if defined(__SSE2__)
    // No tests for empty or full groups: a rim's are too mixed to guess, and the arithmetic gives the same
    // pixels for them.
    const Pixels4 source = widened(_mm_set1_epi32(int(colour)));
    const auto four = [&source](std::uint32_t m, __m128i destination) {
        const Pixels4 c = coverage4(m);
        return over4({scaled16(source.lo, c.lo), scaled16(source.hi, c.hi)}, destination);
    };
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        std::uint32_t m;
        std::memcpy(&m, coverage + i, sizeof m);
        auto* p = reinterpret_cast<__m128i*>(row + i);
        _mm_storeu_si128(p, four(m, _mm_loadu_si128(p)));
    }
    if (const int rest = w - i; rest > 0) { // the last one to three, as a group of four
        std::uint32_t m = coverage[i];
        __m128i d = _mm_cvtsi32_si128(int(row[i]));
        if (rest > 1) {
            m |= std::uint32_t(coverage[i + 1]) << 8;
            d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i));
        }
        if (rest > 2) {
            m |= std::uint32_t(coverage[i + 2]) << 16;
            d = _mm_unpacklo_epi64(d, _mm_cvtsi32_si128(int(row[i + 2])));
        }
        const __m128i out = four(m, d);
        if (rest > 1)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + i), out);
        else
            row[i] = std::uint32_t(_mm_cvtsi128_si32(out));
        if (rest > 2)
            row[i + 2] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
    }
#else
    for (int i = 0; i < w; ++i)
        if (const std::uint32_t m = coverage[i])
            row[i] = over(scaled(colour, m), row[i]);
#endif
}

} // namespace iplug::igraphics::solid
