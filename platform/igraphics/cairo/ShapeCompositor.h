#pragma once

#include "platform/igraphics/IGraphicsTypes.h"
#include "platform/igraphics/PathCommand.h"
#include "platform/igraphics/cairo/CompositeQueue.h"
#include "platform/igraphics/cairo/CoverageCache.h"
#include "platform/igraphics/cairo/CoverageKey.h"
#include "platform/igraphics/cairo/CoverageMask.h"

#include <cstdint>
#include <type_traits>
#include <vector>

typedef struct _cairo cairo_t;

namespace iplug::igraphics {

// Turns the shapes of a frame into coverage masks kept from frame to frame, so a shape drawn again where it
// was, or moved by whole device pixels, is only composited; and composites what the frame draws in one pass
// when the frame ends. Shapes are rasterised by Cairo as the frame's context would draw them, with its clip
// and line settings; a shape too large for a mask is drawn into that context at once. The context and the
// pixels are the back end's, which sets them again before letting them go.
class ShapeCompositor {
public:
    // What turns the traced path into ink; Show when the trace draws by itself (text).
    enum class Paint { Fill, Stroke, Show };
    // Kinds of shape, the first byte of a coverage key.
    enum class Shape : std::uint8_t { Rect, RoundRect, RoundRectOutline, Line, Circle, Disc, Triangle, Path, Text };

    // A callable borrowed for the one call it is handed to, so handing it over copies nothing.
    template <typename Arg>
    class Borrowed {
    public:
        template <typename F>
            requires(!std::is_same_v<std::remove_cvref_t<F>, Borrowed>)
        Borrowed(F&& f) // NOLINT: a lambda is handed over as it is
            : mObject(&f), mCall([](const void* object, Arg arg) { (*static_cast<const Callable<F>*>(object))(arg); })
        {
        }
        void operator()(Arg arg) const { mCall(mObject, arg); }

    private:
        template <typename F>
        using Callable = std::remove_reference_t<F>;

        const void* mObject;
        void (*mCall)(const void*, Arg);
    };
    // Adds the shape's measures to its coverage key.
    using Describe = Borrowed<CoverageKey&>;
    // Traces the shape's path into a Cairo context.
    using Trace = Borrowed<cairo_t*>;

    ShapeCompositor();
    ShapeCompositor(const ShapeCompositor&) = delete;
    ShapeCompositor& operator=(const ShapeCompositor&) = delete;

    // The frame's context and its pixels, `scale` device pixels to a unit; forgets every kept mask.
    void setFrame(cairo_t* cr, const PixelTarget& target, double scale);
    // Composites what waits; before the frame's pixels are let go.
    void flush() { mQueue.flush(); }
    void beginFrame();
    void endFrame();

    // The clip last set; empty for none.
    void setClip(const IRECT& clip) { mClip = clip; }
    const IRECT& clip() const { return mClip; }
    // The frame's clearing waits for its first drawing: one that replaces every pixel makes it needless.
    void skipClearing() { mClearPending = false; }

    // The colour over the device pixels of the box, with Cairo's rounding of it.
    void fill(const IColor& colour, int x0, int y0, int x1, int y1);
    // Fills or strokes the path that trace builds, whose ink lies within inkBounds. The coverage comes from
    // the cache when the same shape was drawn before, at this place or moved by whole device pixels.
    void drawShape(const IColor& colour, Shape shape, const IRECT& inkBounds, Paint paint, Describe describe,
                   Trace trace);
    // Cairo's own drawing into the frame's context, whose ink lies within inkBounds: it waits in the queue too,
    // and is drawn band by band with the clip set now.
    template <typename Draw>
    void drawWithCairo(const IRECT& inkBounds, Draw draw)
    {
        queueDrawing(inkBounds, [this, clip = mClip, draw](int rowFrom, int rowTo) {
            draw(beginBand(clip, rowFrom, rowTo));
            endBand();
        });
    }

private:
    void clearPending();
    // What is drawn waits in the queue until the frame ends.
    void queued();
    void queueDrawing(const IRECT& inkBounds, CompositeQueue::Drawing drawing);
    cairo_t* beginBand(const IRECT& clip, int rowFrom, int rowTo);
    void endBand();
    void describeClipAndLines(Paint paint, int w, int h);
    // The shape's coverage of the w by h device pixels from (x, y), rasterised as the frame's context would.
    CoverageMask rasterise(Paint paint, Trace trace, int x, int y, int w, int h);

    cairo_t* mCr = nullptr; // the back end's
    double mScale = 1.0;
    IRECT mClip;
    bool mClearPending = false;
    bool mFrameOpen = false;
    CoverageCache mCoverage;
    CompositeQueue mQueue; // holds masks of the cache until it flushes, so it goes before it
    CoverageKey mKey;      // the key of the shape being drawn
    std::vector<unsigned char> mRaster; // the coverage being rasterised, kept from shape to shape
    std::vector<unsigned char> mAlpha;  // the alpha of rasterised text
    CoverageMask::Scratch mMaskScratch;
};

// The colour as Cairo's source.
void setSource(cairo_t* cr, const IColor& colour);
// How the kit's shapes describe their measures.
void point(CoverageKey& key, float x, float y);
void corners(CoverageKey& key, const IRECT& r);
void roundRectKey(CoverageKey& key, const IRECT& r, float cRTL, float cRTR, float cRBR, float cRBL);
void circleKey(CoverageKey& key, float cx, float cy, float r);
void pathKey(CoverageKey& key, const std::vector<PathCommand>& path);

} // namespace iplug::igraphics
