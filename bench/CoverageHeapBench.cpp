// The heap of a window repainting the busiest scene while every velocity, probability, the cursor and the
// playheads change on each frame, so that nearly every shape is new: the kept coverage must stay within its
// cap. Cairo and pixman allocate through malloc, so the heap is read from malloc itself.
#include "tools/scenes/EditorScenes.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kFrames = 1600;

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void changeEverything(cpn::scenes::EditorScene& scene, int frame)
{
    for (int lane = 0; lane < 16; ++lane) {
        for (int st = 0; st < 16; ++st) {
            cpn::Step& s = scene.step(lane, st);
            s.velocity = uint8_t(1 + (frame * 7 + st * 5 + lane * 3) % 127);
            s.probability = uint8_t(1 + (frame * 3 + st * 13 + lane * 7) % 100);
        }
        scene.view.playStep[size_t(lane)] = (frame + lane) % 16;
    }
    scene.editor.cursorLane = frame % 16;
    scene.editor.cursorStep = (frame / 16) % 16;
}

void repaintStress(benchmark::State& state, float drawScale, float screenScale)
{
    double growth = 0.0;
    for (auto _ : state) {
        cpn::scenes::EditorScene scene;
        cpn::scenes::busiest(scene);
        cpn::scenes::EditorCanvas canvas(scene, drawScale, screenScale);
        canvas.paint();
        const std::size_t fresh = heapInUse();
        std::size_t peak = fresh;
        for (int frame = 1; frame <= kFrames; ++frame) {
            changeEverything(scene, frame);
            canvas.paint();
            peak = std::max(peak, heapInUse());
        }
        growth = double(peak - fresh) / double(1 << 20);
    }
    state.counters["heap_growth_MiB"] = growth;
    state.counters["frames"] = kFrames;
}

void BM_RepaintStressHeapZoom1(benchmark::State& state)
{
    repaintStress(state, 1.0f, 1.0f);
}
BENCHMARK(BM_RepaintStressHeapZoom1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RepaintStressHeapZoom2(benchmark::State& state)
{
    repaintStress(state, 2.0f, 1.0f);
}
BENCHMARK(BM_RepaintStressHeapZoom2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
