#pragma once

#include "model/Project.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace cpn {

// Absolute samples from `from` up to `to`, `to` not included.
struct SampleSpan {
    int64_t from = 0;
    int64_t to = 0;
    // An empty span covers no piece that has samples.
    bool covers(const SampleSpan& piece) const { return from <= piece.from && piece.to <= to; }
};

// Per lane and pass, the samples in which the lane's last walk of the pass found no repeat to play and those in
// which it found no tick to report. Invariant: a span that forPass() hands out holds for the piece that asks, so a
// piece it covers has nothing of the lane to walk for. Nothing that moves ticks has happened since it was found,
// and it was found in this block or held in the block before, narrowed since by how far offsets may have moved;
// every other span it hands out is empty. Audio thread only; allocates nothing.
class LaneSkipRanges {
public:
    // What the walks of one pass found quiet.
    struct Quiet {
        SampleSpan hits;     // no repeat of the lane
        SampleSpan playhead; // no tick to report
    };

    // One pass of the chain.
    struct Pass {
        int32_t pattern = 0;
        int64_t index = 0;
        double start = 0.0;
        friend bool operator==(const Pass&, const Pass&) = default;
    };

    void beginBlock() { ++block; }

    // Whatever moves ticks: a snapshot, swing, the time scale, a trigger, a stop, a jump.
    void forgetAll() { ++epoch; }

    // The block follows the one before with its positions `driftSamples` off those that block led to; more than
    // a sample counts as a jump. Offsets may also have moved by their rounding.
    void runOn(double driftSamples)
    {
        if (!(driftSamples <= 1.0))
            forgetAll();
        else
            slack = int64_t(std::ceil(driftSamples)) + 2;
    }

    // The lane's spans in the pass, for a piece of this block to trust and for its walks to replace. Ticks
    // shorter than a few samples are left to the walk, whose window alone decides what plays: their spans are
    // empty.
    Quiet& forPass(int lane, const Pass& pass, double samplesPerTick)
    {
        Entry& entry = entries[size_t(lane)][size_t(pass.index) & (kPassesKept - 1)];
        if (!(samplesPerTick >= kShortestTick) || !holds(entry, pass))
            entry = {epoch, block, pass, {}};
        return entry.quiet;
    }

private:
    struct Entry {
        uint64_t epoch = 0;
        int64_t block = -1;
        Pass pass;
        Quiet quiet;
    };

    static constexpr double kShortestTick = 4.0; // samples
    // A piece meets passes in turn, so passes that follow one another keep their entries apart.
    static constexpr size_t kPassesKept = 4;
    static_assert((kPassesKept & (kPassesKept - 1)) == 0, "a pass's entry is picked by the low bits of its number");

    // An entry of the block before is carried on, narrowed, to the block that asks next.
    bool holds(Entry& entry, const Pass& pass) const
    {
        if (entry.epoch != epoch || !(entry.pass == pass))
            return false;
        if (entry.block == block)
            return true;
        if (entry.block != block - 1)
            return false;
        entry.block = block;
        narrow(entry.quiet.hits);
        narrow(entry.quiet.playhead);
        return true;
    }

    void narrow(SampleSpan& span) const
    {
        span.from += slack;
        span.to -= slack;
    }

    std::array<std::array<Entry, kPassesKept>, kNumLanes> entries{};
    uint64_t epoch = 1; // entries start at epoch 0, so none holds
    int64_t block = 0;
    int64_t slack = 0; // how far offsets may have moved since the block before
};

} // namespace cpn
