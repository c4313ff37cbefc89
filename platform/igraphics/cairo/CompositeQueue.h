#pragma once

#include "platform/igraphics/cairo/CoverageMask.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace iplug::igraphics {

// The masks, plain fills and other drawings of a frame, composited together on a flush in the order they
// were drawn, in bands of rows that fit in the processor's cache: a pixel then comes from memory once
// however many shapes cover it, not once for each. A queued mask must live until the next flush.
class CompositeQueue {
public:
    void setTarget(const PixelTarget& target) { mTarget = target; }
    const PixelTarget& target() const { return mTarget; }

    // The premultiplied colour over the coverage placed from (x, y).
    void mask(const CoverageMask& mask, std::uint32_t colour, int x, int y);
    // The colour over every pixel of the box, or in place of them.
    void fill(std::uint32_t colour, bool replace, int x0, int y0, int x1, int y1);
    // A drawing into the rows from top to before bottom, which draws only into the rows it is given: it is
    // called once for each band it reaches.
    using Drawing = std::function<void(int rowFrom, int rowTo)>;
    void draw(int top, int bottom, Drawing drawing);
    void flush();
    bool empty() const { return mOps.empty(); }

private:
    struct Op {
        const CoverageMask* mask; // null for a fill or a drawing
        std::uint32_t drawing;    // for a drawing, its place in mDrawings, else kNone
        std::uint32_t colour;
        bool replace;
        int x;
        int y;
        int x1; // a fill's right and bottom
        int y1;
        int top; // the rows it draws into
        int bottom;
        std::uint32_t band; // a mask's first band not yet composited
    };

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    void run(Op& op, int rowFrom, int rowTo) const;

    PixelTarget mTarget;
    std::vector<Op> mOps;
    std::vector<Drawing> mDrawings;
    // Kept from flush to flush: where each band's ops start in mOrder, the next free place, the ops by band.
    std::vector<std::uint32_t> mBandStarts;
    std::vector<std::uint32_t> mNext;
    std::vector<std::uint32_t> mOrder;
};

} // namespace iplug::igraphics
