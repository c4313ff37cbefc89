// The host asks for the whole state after each edit when it keeps plug-in states in its undo
// points; these time the save and the load of a realistic one through the component.
#include "tests/model/RealisticDocument.h"
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/TestHost.h"

#include "platform/iplug/MakePlug.h"

#include <benchmark/benchmark.h>

namespace {

Clatterpine* realisticPlugin()
{
    auto* plugin = static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()));
    cpn::testing_support::fillRealisticDocument(ClatterpineProbe::document(*plugin));
    plugin->setParamNormalized(0, 200.0 / 1e6);
    return plugin;
}

std::vector<uint8_t> stateOf(Clatterpine& plugin)
{
    cpn::test::MemoryStream stream;
    static_cast<Steinberg::Vst::IComponent&>(plugin).getState(&stream);
    return std::move(stream.bytes);
}

// The host's stream keeps its buffer from one save to the next, so what is timed is the plug-in's part.
void getState(benchmark::State& state)
{
    Clatterpine* plugin = realisticPlugin();
    cpn::test::MemoryStream stream;
    for (auto _ : state) {
        stream.position = 0;
        static_cast<Steinberg::Vst::IComponent&>(*plugin).getState(&stream);
    }
    state.counters["MB"] = double(stream.bytes.size()) / 1e6;
    plugin->release();
}
BENCHMARK(getState)->Unit(benchmark::kMillisecond);

void setState(benchmark::State& state)
{
    Clatterpine* source = realisticPlugin();
    const std::vector<uint8_t> saved = stateOf(*source);
    source->release();
    Clatterpine* plugin = static_cast<Clatterpine*>(iplug::MakePlug(iplug::InstanceInfo()));
    cpn::test::MemoryStream stream(saved);
    for (auto _ : state) {
        stream.position = 0;
        if (static_cast<Steinberg::Vst::IComponent&>(*plugin).setState(&stream) != Steinberg::kResultOk
            || ClatterpineProbe::document(*plugin).history.size() != 200)
            state.SkipWithError("the state was not loaded whole");
    }
    state.counters["MB"] = double(saved.size()) / 1e6;
    plugin->release();
}
BENCHMARK(setState)->Unit(benchmark::kMillisecond);

// The history text alone, the largest part of the state.
void saveHistory(benchmark::State& state)
{
    cpn::Document document;
    cpn::testing_support::fillRealisticDocument(document);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.saveHistory(200));
}
BENCHMARK(saveHistory)->Unit(benchmark::kMillisecond);

void loadHistory(benchmark::State& state)
{
    cpn::Document saved;
    cpn::testing_support::fillRealisticDocument(saved);
    const std::string text = saved.saveHistory(200);
    for (auto _ : state) {
        cpn::Document document;
        document.project = saved.project;
        if (!document.loadHistory(text))
            state.SkipWithError("the history was refused");
    }
}
BENCHMARK(loadHistory)->Unit(benchmark::kMillisecond);

} // namespace
