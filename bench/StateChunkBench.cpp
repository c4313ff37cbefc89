// The host asks for the whole state after each edit when it keeps plug-in states in its undo
// points; these time the save and the load of a realistic one through the component.
#include "tests/model/RealisticDocument.h"
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/TestHost.h"

#include "platform/iplug/MakePlug.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

const std::vector<uint8_t>& realisticState()
{
    static const std::vector<uint8_t> saved = [] {
        Clatterpine* source = realisticPlugin();
        std::vector<uint8_t> bytes = stateOf(*source);
        source->release();
        return bytes;
    }();
    return saved;
}

// getState's yardstick: the same number of bytes copied into a buffer kept from one copy to the next.
void memcpyOfTheChunk(benchmark::State& state)
{
    const std::vector<uint8_t>& saved = realisticState();
    std::vector<uint8_t> copy(saved.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), saved.data(), saved.size());
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = double(saved.size()) / 1e6;
}
BENCHMARK(memcpyOfTheChunk)->Unit(benchmark::kMillisecond);

void setStateRepeated(benchmark::State& state)
{
    const std::vector<uint8_t>& saved = realisticState();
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
BENCHMARK(setStateRepeated)->Unit(benchmark::kMillisecond);

// The nanoseconds the first load of a fresh process took, as the program prints them; -1 when it failed.
long long firstLoadIn(const std::string& path)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = CPN_FIRST_STATE_LOAD;
    std::string argument = path;
    char* arguments[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atoll(printed.c_str());
}

// Beside setStateRepeated: a host loads a project's states in a process whose memory has not held one yet.
void setStateFirstInAFreshProcess(benchmark::State& state)
{
    char path[] = "/tmp/cpn-state-XXXXXX";
    const int descriptor = mkstemp(path);
    const std::vector<uint8_t>& saved = realisticState();
    if (descriptor < 0 || write(descriptor, saved.data(), saved.size()) != ssize_t(saved.size())) {
        state.SkipWithError("the state could not be written to a file");
        return;
    }
    close(descriptor);
    for (auto _ : state) {
        const long long taken = firstLoadIn(path);
        if (taken < 0) {
            state.SkipWithError("the fresh process did not load the state");
            break;
        }
        state.SetIterationTime(double(taken) / 1e9);
    }
    unlink(path);
    state.counters["MB"] = double(saved.size()) / 1e6;
}
BENCHMARK(setStateFirstInAFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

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
