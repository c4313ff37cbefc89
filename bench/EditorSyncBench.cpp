#include "editor/logic/EditorSync.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// One frame of a window while the engine plays: the rings, the play state and one pass of the rest hash.
void editorSyncFrame(benchmark::State& state)
{
    cpn::Document document;
    cpn::Editor editor(document, cpn::GridMetrics{});
    const auto engine = std::make_unique<cpn::Engine>(uint64_t(1));
    cpn::Project project = document.project;
    for (auto& lane : project.patterns[size_t(project.shownPattern)].lanes)
        lane.steps[0].on = 1;
    engine->publish(project);
    engine->requestStandalone(true, project.shownPattern);
    cpn::EditorSync sync(editor, *engine, 0.06, 0.3);
    std::vector<cpn::MidiEvent> out(2048);
    const int frames = int(state.range(0));
    cpn::BlockContext context;
    context.numSamples = frames;
    for (auto _ : state) {
        state.PauseTiming();
        engine->process(context, nullptr, 0, nullptr, 0, out.data(), int(out.size()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(sync.frame(1.0 / 30.0));
    }
}
// No audio between two frames, then the 1600 samples that a 30th of a second holds at 48 kHz.
BENCHMARK(editorSyncFrame)->Arg(0)->Arg(1600);

} // namespace
