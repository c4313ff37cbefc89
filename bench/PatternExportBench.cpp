#include "engine/PatternExport.h"

#include <benchmark/benchmark.h>

namespace {

// The largest clip a drag can make in 4/4: 64 bars of 16 full lanes at x4 with 8 ramped repeats a step.
cpn::Project busiestPattern()
{
    cpn::Project project;
    project.visibleLanes = cpn::kNumLanes;
    project.swing = 50;
    cpn::Pattern& pattern = project.patterns[60];
    for (int i = 0; i < cpn::kNumLanes; ++i) {
        cpn::PatternLane& lane = pattern.lanes[size_t(i)];
        lane.length = 64 - i;
        lane.speed = cpn::Speed::Mul4;
        for (cpn::Step& step : lane.steps)
            step = {1, 100, 100, 8, 20, 127, 1};
    }
    return project;
}

void exportBusiestPattern(benchmark::State& state)
{
    const cpn::Project project = busiestPattern();
    for (auto _ : state)
        benchmark::DoNotOptimize(cpn::exportPatternMidi(project, 60, 120.0, 4, 4, true));
}
BENCHMARK(exportBusiestPattern)->Unit(benchmark::kMillisecond);

} // namespace
