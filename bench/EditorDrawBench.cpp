// Whole-frame redraws of the busiest editor scene beside a plain fill of the same frame, the first frame of a
// new window with nothing cached (also on a kit read with an overlong lane name), and a frame tick with nothing
// to draw.
#include "editor/surface/GridControl.h"
#include "engine/Engine.h"
#include "tools/scenes/EditorScenes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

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

// The floor of a redraw: the frame of the busiest scene with nothing on its panel, whose colour fills it.
class Nothing : public IControl {
public:
    using IControl::IControl;
    void Draw(IGraphics&) override {}
};

void BM_PlainFillBusiestFrameZoom2Screen2(benchmark::State& state)
{
    cpn::scenes::EditorScene scene;
    cpn::scenes::busiest(scene);
    cpn::scenes::EditorCanvas canvas(scene, 2.0f, 2.0f,
                                     new Nothing(IRECT(0.0f, 0.0f, scene.view.width, scene.view.height)));
    for (auto _ : state)
        canvas.paint();
}
BENCHMARK(BM_PlainFillBusiestFrameZoom2Screen2)->Unit(benchmark::kMillisecond);

// A window opened on the busiest scene: its graphics context, fonts and first frame, with nothing kept from
// an earlier window but what the process keeps of the fonts it has loaded. Closing it is not timed.
void firstFrame(benchmark::State& state, float drawScale, float screenScale)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<cpn::scenes::EditorScene>();
        cpn::scenes::busiest(*scene);
        state.ResumeTiming();
        auto canvas = std::make_unique<cpn::scenes::EditorCanvas>(*scene, drawScale, screenScale);
        canvas->paint();
        state.PauseTiming();
        canvas.reset();
        scene.reset();
        state.ResumeTiming();
    }
}

// The first frame of the default scene whose kit was read from a text naming lane 1 with nameBytes bytes.
void firstFrameOfReadKit(benchmark::State& state, size_t nameBytes)
{
    std::string kit;
    {
        cpn::scenes::EditorScene written;
        written.doc.project.lanes[0].name = std::string(nameBytes, 'k');
        kit = written.doc.save();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<cpn::scenes::EditorScene>();
        if (!scene->doc.load(kit))
            state.SkipWithError("the kit was refused");
        state.ResumeTiming();
        auto canvas = std::make_unique<cpn::scenes::EditorCanvas>(*scene);
        canvas->paint();
        state.PauseTiming();
        canvas.reset();
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_FirstFrameKitWithShortLaneName(benchmark::State& state)
{
    firstFrameOfReadKit(state, 4);
}
BENCHMARK(BM_FirstFrameKitWithShortLaneName)->Unit(benchmark::kMillisecond);

void BM_FirstFrameKitWith16MiBLaneName(benchmark::State& state)
{
    firstFrameOfReadKit(state, size_t(16) << 20);
}
BENCHMARK(BM_FirstFrameKitWith16MiBLaneName)->Unit(benchmark::kMillisecond);

void BM_FirstFrameNothingCachedZoom1(benchmark::State& state)
{
    firstFrame(state, 1.0f, 1.0f);
}
BENCHMARK(BM_FirstFrameNothingCachedZoom1)->Unit(benchmark::kMillisecond);

void BM_FirstFrameNothingCachedZoom2Screen2(benchmark::State& state)
{
    firstFrame(state, 2.0f, 2.0f);
}
BENCHMARK(BM_FirstFrameNothingCachedZoom2Screen2)->Unit(benchmark::kMillisecond);

// The window's timer tick on the editor's own control: one synchronisation frame with nothing new from the
// engine, the stale-entry and tooltip checks, and no drawing.
void BM_CleanFrameTick(benchmark::State& state)
{
    cpn::scenes::EditorScene scene;
    cpn::scenes::busiest(scene);
    cpn::Engine engine(uint64_t(1));
    engine.publish(scene.doc.project);
    const iplug::igraphics::IRECT bounds(0.0f, 0.0f, scene.view.width, scene.view.height);
    cpn::scenes::EditorCanvas canvas(scene, 1.0f, 1.0f, new GridControl(bounds, scene.editor, engine));
    canvas.g.OnFrameTick(); // the first frame always draws
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.g.OnFrameTick());
}
BENCHMARK(BM_CleanFrameTick)->Unit(benchmark::kMicrosecond);

} // namespace
