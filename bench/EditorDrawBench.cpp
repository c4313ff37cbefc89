// Whole-frame redraws of the busiest editor scene and a frame tick with nothing to draw.
#include "tools/scenes/EditorScenes.h"

#include <benchmark/benchmark.h>

namespace {

void redraw(benchmark::State& state, float drawScale, float screenScale)
{
    cpn::scenes::EditorScene scene;
    cpn::scenes::busiest(scene);
    cpn::scenes::EditorCanvas canvas(scene, drawScale, screenScale);
    for (auto _ : state)
        canvas.paint();
}

void BM_RedrawBusiestZoom1(benchmark::State& state)
{
    redraw(state, 1.0f, 1.0f);
}
BENCHMARK(BM_RedrawBusiestZoom1)->Unit(benchmark::kMillisecond);

void BM_RedrawBusiestZoom2Screen2(benchmark::State& state)
{
    redraw(state, 2.0f, 2.0f);
}
BENCHMARK(BM_RedrawBusiestZoom2Screen2)->Unit(benchmark::kMillisecond);

void BM_CleanFrameTick(benchmark::State& state)
{
    cpn::scenes::EditorScene scene;
    cpn::scenes::busiest(scene);
    cpn::scenes::EditorCanvas canvas(scene);
    canvas.paint();
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.g.OnFrameTick());
}
BENCHMARK(BM_CleanFrameTick)->Unit(benchmark::kMicrosecond);

} // namespace
