/*
 * Tests deferred compositing by drawing the same random shapes into two equal pixel buffers and
 * comparing them pixel for pixel. One buffer gets each shape at once, the other gets them all in a
 * single flush at the end. A second test checks by hand-worked pixels that fills are cut at the
 * target's edges.
 */
#include "platform/igraphics/cairo/CompositeQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using iplug::igraphics::CompositeQueue;
using iplug::igraphics::CoverageMask;
using iplug::igraphics::PixelTarget;

namespace {

// One mask or solid rectangle; coverage holds w * h bytes, row after row without padding, and is
// not used for drawing when fill is set.
struct Shape {
    int x, y, w, h;
    std::vector<unsigned char> coverage;
    std::uint32_t colour;
    bool fill;
    bool replace;
};

std::vector<Shape> overlappingShapes(int width, int height, std::mt19937& random)
{
    std::vector<Shape> shapes;
    for (int i = 0; i < 60; ++i) {
        Shape s;
        s.w = 1 + int(random() % 70);
        s.h = 1 + int(random() % 90);
        s.x = int(random() % std::uint32_t(width - s.w + 1));
        s.y = int(random() % std::uint32_t(height - s.h + 1));
        // A third of the shapes are forced opaque, the rest take an alpha from 0 to 255.
        const std::uint32_t alpha = random() % 3 == 0 ? 255 : random() % 256;
        s.colour = alpha << 24;
        // Colours are premultiplied, so no channel may exceed alpha: with alpha 100 each is drawn
        // from 0 to 100.
        for (int shift = 0; shift < 24; shift += 8)
            s.colour |= (random() % (alpha + 1)) << shift;
        s.fill = random() % 5 == 0;
        // Only fills can replace, since a queued mask takes no such flag.
        s.replace = s.fill && random() % 2 == 0;
        s.coverage.resize(std::size_t(s.w * s.h));
        for (unsigned char& c : s.coverage) {
            // About a quarter of the pixels are empty, a quarter partial and half full.
            const std::uint32_t kind = random() % 4;
            c = static_cast<unsigned char>(kind == 0 ? 0 : kind == 1 ? random() % 256 : 255);
        }
        shapes.push_back(std::move(s));
    }
    return shapes;
}

// Composited together in bands of rows, shapes that overlap come out as they do one after another.
TEST(CompositeQueue, BandsGiveWhatCompositingInOrderGives)
{
    // The fixed seed repeats the same shapes on every run.
    std::mt19937 random(5);
    for (const int width : {40, 300, 4000}) {
        const int height = 200;
        const std::vector<Shape> shapes = overlappingShapes(width, height, random);
        std::vector<CoverageMask> masks;
        CoverageMask::Scratch scratch;
        // Fills get a mask too, so that masks[i] belongs to shapes[i].
        for (const Shape& s : shapes)
            masks.emplace_back(s.coverage.data(), s.w, s.h, s.w, scratch);

        std::vector<std::uint32_t> inOrder(std::size_t(width * height), 0x80402010u);
        std::vector<std::uint32_t> queued = inOrder;
        const PixelTarget direct{reinterpret_cast<unsigned char*>(inOrder.data()), width, height, width * 4};
        CompositeQueue queue;
        queue.setTarget({reinterpret_cast<unsigned char*>(queued.data()), width, height, width * 4});
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            if (s.fill) {
                // A queue flushed after its one fill serves as the in-order reference.
                CompositeQueue single;
                single.setTarget(direct);
                single.fill(s.colour, s.replace, s.x, s.y, s.x + s.w, s.y + s.h);
                single.flush();
                queue.fill(s.colour, s.replace, s.x, s.y, s.x + s.w, s.y + s.h);
            } else {
                masks[i].composite(s.colour, direct, s.x, s.y);
                queue.mask(masks[i], s.colour, s.x, s.y);
            }
        }
        EXPECT_FALSE(queue.empty());
        queue.flush();
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(queued, inOrder) << "width " << width;
    }
}

TEST(CompositeQueue, FillsStayInsideTheTarget)
{
    std::vector<std::uint32_t> pixels(10 * 10, 0u);
    CompositeQueue queue;
    queue.setTarget({reinterpret_cast<unsigned char*>(pixels.data()), 10, 10, 40});
    // Right and bottom edges are exclusive; cut to the target, this covers columns 0 to 9 of rows
    // 8 and 9.
    queue.fill(0xFFFFFFFFu, true, -5, 8, 30, 40);
    queue.fill(0xFF0000FFu, false, 4, 4, 4, 9); // empty
    queue.flush();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(pixels[std::size_t(y * 10 + x)], y >= 8 ? 0xFFFFFFFFu : 0u) << x << ", " << y;
}

} // namespace
