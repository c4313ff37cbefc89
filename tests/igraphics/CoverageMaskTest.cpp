/*
 * Checks that a mask composites a colour onto a frame to the same bits as pixman's OVER operator.
 * Both paths take the frame by value, so they start from equal pixels and can be compared whole.
 * One test walks through all the coverage and colour alpha values, another draws seeded random
 * runs, and the last looks at the box a mask keeps and at a placement outside the frame. Colours
 * and pixels are 32-bit words with alpha in the top byte.
 */
#include "platform/igraphics/cairo/CoverageMask.h"

#include <gtest/gtest.h>

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using iplug::igraphics::CoverageMask;
using iplug::igraphics::PixelTarget;

namespace {

struct Frame {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    // The target points into the vector, so it holds only until pixels is resized or destroyed.
    // Rows are packed, which makes the stride four bytes per pixel.
    PixelTarget target() { return {reinterpret_cast<unsigned char*>(pixels.data()), width, height, width * 4}; }
};

// What pixman's OVER of the colour through the whole coverage, placed at (x, y), makes of the frame.
Frame pixmanOver(Frame frame, std::uint32_t colour, std::vector<unsigned char> coverage, int w, int h, int x, int y)
{
    // Pixman's solid colours have 16 bits per channel. Multiplying by 0x101 repeats the byte, so
    // 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF, and the top byte is still the original value.
    const auto sixteen = [colour](int shift) { return std::uint16_t(((colour >> shift) & 0xFF) * 0x101); };
    const pixman_color_t c{sixteen(16), sixteen(8), sixteen(0), sixteen(24)};
    pixman_image_t* source = pixman_image_create_solid_fill(&c);
    // Pixman wants mask rows that are a multiple of four bytes long: a width of 5 gives 8 / 4 * 4
    // = 8. The coverage itself is packed, hence the copy row by row.
    const int stride = (w + 3) / 4 * 4;
    std::vector<std::uint32_t> maskBits(std::size_t(stride / 4 * h));
    auto* maskBytes = reinterpret_cast<unsigned char*>(maskBits.data());
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            maskBytes[row * stride + col] = coverage[std::size_t(row * w + col)];
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, maskBits.data(), stride);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, frame.width, frame.height, frame.pixels.data(),
                                                    frame.width * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, 0, 0, 0, 0, x, y, w, h);
    // The images only borrow the pixel and mask vectors, so they are released while both are still
    // alive.
    pixman_image_unref(dest);
    pixman_image_unref(mask);
    pixman_image_unref(source);
    return frame;
}

Frame composited(Frame frame, std::uint32_t colour, const std::vector<unsigned char>& coverage, int w, int h, int x,
                 int y)
{
    CoverageMask::Scratch scratch;
    CoverageMask(coverage.data(), w, h, w, scratch).composite(colour, frame.target(), x, y);
    return frame;
}

std::uint32_t premultiplied(std::uint32_t alpha, std::mt19937& random)
{
    // A premultiplied channel may not exceed alpha, so each is drawn from 0 to alpha. The + 1 also
    // keeps the divisor above zero: alpha 0 gives the pixel 0.
    std::uint32_t pixel = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        pixel |= std::uint32_t(random() % (alpha + 1)) << shift;
    return pixel;
}

// Every coverage value over every destination value, for every alpha of the colour, opaque or not, and over
// destinations whose channels exceed their alpha, which saturate.
TEST(CoverageMask, CompositesEveryValueAsPixmanDoes)
{
    std::mt19937 random(7);
    Frame frame{256, 256, std::vector<std::uint32_t>(256 * 256)};
    std::vector<unsigned char> coverage(256 * 256);
    for (int row = 0; row < 256; ++row)
        for (int col = 0; col < 256; ++col) {
            coverage[std::size_t(row * 256 + col)] = static_cast<unsigned char>(col);
            const auto v = std::uint32_t(row);
            // In row 100, column 3 gets alpha 255, column 4 alpha 100 and column 5 alpha 0, all
            // with channels of 100.
            const std::uint32_t a = col % 3 == 0 ? 255u : col % 3 == 1 ? v : 0u; // 0: channels past their alpha
            frame.pixels[std::size_t(row * 256 + col)] = a << 24 | v << 16 | v << 8 | v;
        }
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        const std::uint32_t colour = premultiplied(alpha, random);
        ASSERT_EQ(composited(frame, colour, coverage, 256, 256, 0, 0).pixels,
                  pixmanOver(frame, colour, coverage, 256, 256, 0, 0).pixels)
            << "colour " << std::hex << colour;
    }
}

// Coverage with runs of every kind and length: empty, full and partial, narrow ones at the box's edges,
// rows alike and not, over a frame of any pixels.
std::vector<unsigned char> runsOfCoverage(int w, int h, std::mt19937& random)
{
    std::vector<unsigned char> coverage(std::size_t(w * h));
    for (int row = 0; row < h; ++row) {
        // About a third of the rows after the first repeat the row above.
        if (row > 0 && random() % 3 == 0) {
            std::copy_n(coverage.begin() + (row - 1) * w, w, coverage.begin() + row * w);
            continue;
        }
        for (int col = 0; col < w;) {
            // Half the runs are 1 to 3 pixels long, the others up to 40; the row's end cuts the
            // last one.
            const int length = 1 + int(random() % (random() % 2 ? 3 : 40));
            const int kind = int(random() % 3);
            // A partial run draws a new value from 1 to 254 for each pixel, so it never turns into
            // an empty or full one.
            for (int i = 0; i < length && col < w; ++i, ++col)
                coverage[std::size_t(row * w + col)] = static_cast<unsigned char>(
                    kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254);
        }
    }
    return coverage;
}

TEST(CoverageMask, RunsOfEveryKindCompositeAsPixmanDoes)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 400; ++trial) {
        const int w = 1 + int(random() % 90);
        const int h = 1 + int(random() % 12);
        Frame frame{100, 16, std::vector<std::uint32_t>(100 * 16)};
        for (std::uint32_t& p : frame.pixels)
            p = premultiplied(random() % 256, random);
        const std::vector<unsigned char> coverage = runsOfCoverage(w, h, random);
        const std::uint32_t colour = premultiplied(trial % 2 ? 255 : random() % 256, random);
        // The offsets keep the mask inside the frame: a width of 90 allows x from 0 to 10. Past
        // the edge the two would differ, as pixman clips what the mask leaves undrawn.
        const int x = int(random() % std::uint32_t(101 - w));
        const int y = int(random() % std::uint32_t(17 - h));
        ASSERT_EQ(composited(frame, colour, coverage, w, h, x, y).pixels,
                  pixmanOver(frame, colour, coverage, w, h, x, y).pixels)
            << "trial " << trial;
    }
}

TEST(CoverageMask, KeepsOnlyWhatItCovers)
{
    const std::vector<unsigned char> none(40 * 8, 0);
    CoverageMask::Scratch scratch;
    EXPECT_TRUE(CoverageMask(none.data(), 40, 8, 40, scratch).empty());

    std::vector<unsigned char> dot(40 * 8, 0);
    dot[3 * 40 + 17] = 90;
    const CoverageMask mask(dot.data(), 40, 8, 40, scratch);
    EXPECT_FALSE(mask.empty());
    EXPECT_EQ(mask.left(), 17);
    EXPECT_EQ(mask.top(), 3);
    EXPECT_GT(mask.right(), 17); // may keep some empty pixels beside the dot
    EXPECT_LE(mask.right(), 40);
    EXPECT_EQ(mask.bottom(), 4);
    // The shape has 320 coverage bytes, so this bound fails if the empty ones are kept.
    EXPECT_LT(mask.heapBytes(), 64u);

    // A mask that would reach past the frame leaves it alone.
    Frame frame{20, 20, std::vector<std::uint32_t>(20 * 20, 0xFF102030u)};
    const Frame before = frame;
    // The offset counts from the shape's origin, not from the kept box: the dot lands at column 17
    // + 5 = 22 of a frame 20 wide.
    mask.composite(0xFFFFFFFFu, frame.target(), 5, 0);
    EXPECT_EQ(frame.pixels, before.pixels);
}

} // namespace
