#include "model/LaneTiming.h"

#include <benchmark/benchmark.h>

namespace {

// The engine builds a walk per lane per block; this keeps that cost visible.
void buildWalkAndScanCycle(benchmark::State& state)
{
    cpn::PatternLane lane;
    lane.length = 64;
    lane.direction = cpn::Direction::PingPong;
    for (int i = 0; i < 64; i += 3) {
        lane.steps[i].on = 1;
        lane.steps[i].stretch = 2;
    }
    for (auto _ : state) {
        const cpn::LaneWalk walk(lane);
        int hits = 0;
        for (int64_t t = 0; t < 128; ++t)
            hits += walk.hitAt(t) >= 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(buildWalkAndScanCycle);

} // namespace
