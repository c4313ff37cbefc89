#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace iplug::igraphics {

// Premultiplied ARGB32 pixels to composite into, rows `stride` bytes apart.
struct PixelTarget {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// A shape's 8-bit antialiased coverage, kept row by row as spans of pixels: those it covers fully, which
// take a plain fill, and those holding its partly covered pixels (the antialiased rim), which are
// composited through their coverage values. Pixels it leaves empty are not kept; rows whose spans lie
// alike form one band. The pixels of a frame composited from it are those pixman's OVER of a solid colour
// through the whole coverage gives.
class CoverageMask {
public:
    // What building a mask works in, kept from one to the next so that building allocates little.
    struct Scratch;

    CoverageMask() = default;
    // From the coverage of w by h pixels, rows `stride` bytes apart; w and h at most 65535.
    CoverageMask(const unsigned char* values, int w, int h, int stride, Scratch& scratch);

    bool empty() const { return mBands == 0; }
    // What the mask holds on the heap, in bytes requested.
    std::size_t heapBytes() const { return mBytes; }
    // The box of the pixels it keeps (some empty ones beside its rim among them), within the w by h it was
    // made from.
    int left() const { return mLeft; }
    int top() const { return mTop; }
    int right() const { return mRight; }
    int bottom() const { return mBottom; }

    // Composites the premultiplied colour through the coverage, with the pixels it was made from placed from
    // (x, y), into the target's rows from rowFrom to before rowTo, starting with band `first`; returns the
    // first band not done, where compositing the next rows starts. A mask that would reach past the target
    // draws nothing.
    std::uint32_t composite(std::uint32_t colour, const PixelTarget& target, int x, int y, int rowFrom = 0,
                            int rowTo = std::numeric_limits<int>::max(), std::uint32_t first = 0) const;

    // Rows that share their spans: first the rims', whose coverage values each row holds (rowValues in all,
    // span after span), then the fully covered ones. Rows alike hold their values once.
    struct Band {
        std::uint16_t y;
        std::uint16_t h;
        std::uint16_t rims;
        std::uint16_t fills;
        std::uint32_t firstSpan;
        std::uint32_t values; // where the band's first row's values start
        std::uint32_t rowValues;
        bool alike;
    };
    struct Span {
        std::uint16_t x;
        std::uint16_t w;
    };

private:
    const Band* bands() const { return reinterpret_cast<const Band*>(mData.get()); }
    const Span* spans() const { return reinterpret_cast<const Span*>(mData.get() + mBands * sizeof(Band)); }
    const unsigned char* values() const { return mData.get() + mBands * sizeof(Band) + mSpans * sizeof(Span); }

    std::unique_ptr<unsigned char[]> mData; // the bands, their spans, then the coverage values
    std::size_t mBytes = 0;
    std::uint32_t mBands = 0;
    std::uint32_t mSpans = 0;
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

struct CoverageMask::Scratch {
    // Pixels of a row, fully covered or of the rim.
    struct Run {
        int x;
        int w;
        bool full;
        friend bool operator==(const Run&, const Run&) = default;
    };
    std::vector<Run> runs;
    std::vector<Run> above;
    std::vector<Band> bands;
    std::vector<Span> spans;
    std::vector<unsigned char> kept;
    std::vector<unsigned char> line;
};

} // namespace iplug::igraphics
