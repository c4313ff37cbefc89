/*
 * Collects drawing operations as small records and carries them out on flush, band by band from
 * the top of the target. Within a band the operations keep the order they were queued in, so
 * overlaps come out as if drawn at once. The target's height and stride set the bands, so it must
 * stay the same between queuing and flushing.
 */
#include "platform/igraphics/cairo/CompositeQueue.h"

#include "platform/igraphics/cairo/SolidOver.h"

#include <algorithm>

namespace iplug::igraphics {

namespace {

// A band of rows this large stays in a core's cache with room to spare.
constexpr int kBandBytes = 256 << 10;

} // namespace

void CompositeQueue::mask(const CoverageMask& mask, std::uint32_t colour, int x, int y)
{
    if (mask.empty() || colour == 0)
        return;
    mOps.push_back({&mask, kNone, colour, false, x, y, 0, 0, y + mask.top(), y + mask.bottom(), 0});
}

void CompositeQueue::fill(std::uint32_t colour, bool replace, int x0, int y0, int x1, int y1)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, mTarget.width);
    y1 = std::min(y1, mTarget.height);
    // Colour 0 laid over the target changes nothing, but with replace it clears the box, so that
    // fill is kept.
    if (x1 <= x0 || y1 <= y0 || (colour == 0 && !replace))
        return;
    mOps.push_back({nullptr, kNone, colour, replace, x0, y0, x1, y1, y0, y1, 0});
}

void CompositeQueue::draw(int top, int bottom, Drawing drawing)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, mTarget.height);
    if (bottom <= top)
        return;
    mOps.push_back({nullptr, std::uint32_t(mDrawings.size()), 0, false, 0, 0, 0, 0, top, bottom, 0});
    mDrawings.push_back(std::move(drawing));
}

CPN_COMPOSITING_LOOP void CompositeQueue::run(Op& op, int rowFrom, int rowTo) const
{
    if (op.mask) {
        // The mask hands back where it stopped and resumes there in the next band, which relies on
        // flush running the bands downwards.
        op.band = op.mask->composite(op.colour, mTarget, op.x, op.y, rowFrom, rowTo, op.band);
        return;
    }
    if (op.drawing != kNone) {
        mDrawings[op.drawing](std::max(rowFrom, op.top), std::min(rowTo, op.bottom));
        return;
    }
    const bool opaque = op.colour >> 24 == 255;
    for (int row = std::max(op.y, rowFrom); row < std::min(op.y1, rowTo); ++row) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(mTarget.data + std::ptrdiff_t(row) * mTarget.stride) + op.x;
        if (op.replace)
            std::fill_n(pixels, op.x1 - op.x, op.colour);
        else
            solid::overSpan(pixels, op.x1 - op.x, op.colour, opaque);
    }
}

// Each band runs what reaches into it, in the order drawn; the ops are sorted into the bands by counting.
void CompositeQueue::flush()
{
    if (mOps.empty())
        return;
    // With a stride of 6400 bytes a band has 40 rows; a height of 900 then makes 23 bands, the
    // last of 20 rows.
    const int rows = std::max(1, kBandBytes / std::max(1, mTarget.stride));
    const int bands = (mTarget.height + rows - 1) / rows;
    // Counts are stored one slot up, so the running sum turns them into starts: bands holding 2, 0
    // and 3 ops give 0, 2, 2, 5. An op that spans several bands is counted in each.
    mBandStarts.assign(std::size_t(bands) + 1, 0);
    for (const Op& op : mOps)
        for (int band = op.top / rows; band * rows < op.bottom; ++band)
            ++mBandStarts[std::size_t(band) + 1];
    for (int band = 0; band < bands; ++band)
        mBandStarts[std::size_t(band) + 1] += mBandStarts[std::size_t(band)];
    mOrder.resize(mBandStarts.back());
    mNext.assign(mBandStarts.begin(), mBandStarts.end() - 1);
    for (std::uint32_t i = 0; i < mOps.size(); ++i)
        for (int band = mOps[i].top / rows; band * rows < mOps[i].bottom; ++band)
            mOrder[mNext[std::size_t(band)]++] = i;
    for (int band = 0; band < bands; ++band)
        for (std::uint32_t k = mBandStarts[std::size_t(band)]; k < mBandStarts[std::size_t(band) + 1]; ++k)
            run(mOps[mOrder[k]], band * rows, std::min((band + 1) * rows, mTarget.height));
    mOps.clear();
    mDrawings.clear();
}

} // namespace iplug::igraphics
