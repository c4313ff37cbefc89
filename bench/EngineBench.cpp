#include "engine/Engine.h"
#include "tests/engine/EngineSession.h"
#include "tests/engine/HeaviestProject.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using cpn::Engine;
using cpn::MidiEvent;
using cpn::Project;

constexpr double kSampleRate = 48000.0;

// Times each call and reports it as a per cent of a block's real-time length (1.333 ms for 64 samples).
template <typename Block>
void timeBlocks(benchmark::State& state, int frames, Block&& block)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        block();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["realtime%"] = 100.0 * total / double(state.iterations()) / (frames / kSampleRate);
}

// A host that plays on and on; the rings are drained now and then, as the editor would.
struct Host {
    Host(const Project& project, int frames, bool trigger) : session(project), frames(frames)
    {
        const MidiEvent note{0, 0x90, 60, 100};
        block(&note, trigger ? 1 : 0);
    }

    int block(const MidiEvent* input, int count)
    {
        const int written = session.engine().process(session.context(frames), input, count, nullptr, 0, out.data(),
                                                      int(out.size()));
        session.advance(frames);
        if (++blocks % 64 == 0)
            drain();
        return written;
    }

    void drain()
    {
        cpn::PlayheadEvent p;
        cpn::HitEvent h;
        while (session.engine().pollPlayhead(p) || session.engine().pollHit(h)) {
        }
    }

    cpn::test::Session session;
    std::array<MidiEvent, 2048> out{};
    int frames;
    long blocks = 0;
};

std::vector<MidiEvent> controllers(int count, int frames)
{
    std::vector<MidiEvent> events;
    for (int i = 0; i < count; ++i)
        events.push_back({int(long(i) * frames / count), 0xB0, uint8_t(i % 120), uint8_t(i % 128)});
    return events;
}

void heaviestLoad(benchmark::State& state)
{
    const int frames = int(state.range(0));
    const std::vector<MidiEvent> input = controllers(int(state.range(1)), frames);
    Host host(cpn::test::heaviestProject(), frames, true);
    timeBlocks(state, frames, [&] { benchmark::DoNotOptimize(host.block(input.data(), int(input.size()))); });
}
// Blocks of 64 and 4096 samples, with no input or with a controller event on every one or two samples.
BENCHMARK(heaviestLoad)->Args({64, 0})->Args({64, 64})->Args({4096, 0})->Args({4096, 2048})->UseManualTime();

// Host automation at its densest: 256 points of swing, mute and solo in one 64-sample block, each taking effect at
// its own sample.
void automationPoints(benchmark::State& state)
{
    std::vector<cpn::ParamChange> points;
    for (int i = 0; i < 256; ++i) {
        const auto kind = uint8_t(i % 3);
        points.push_back({i / 4, kind, kind == 0 ? 0 : (i / 3) % cpn::kNumLanes, kind == 0 ? i % 101 : (i / 7) % 2});
    }
    Host host(cpn::test::heaviestProject(), 64, true);
    timeBlocks(state, 64, [&] {
        benchmark::DoNotOptimize(host.session.engine().process(host.session.context(64), nullptr, 0, points.data(),
                                                               int(points.size()), host.out.data(),
                                                               int(host.out.size())));
        host.session.advance(64);
        host.drain();
    });
}
BENCHMARK(automationPoints)->UseManualTime();

// What a host that reports absurd values costs: a position far beyond 2^32 quarter notes, or a tempo so high that
// a block spans millions of steps (each block starts at 0 again, so the position stays in range).
void absurdHost(benchmark::State& state)
{
    const bool tempo = state.range(0) != 0;
    Host host(cpn::test::heaviestProject(), 64, true);
    host.session.tempo = tempo ? 1e12 : 120.0;
    host.session.jumpTo(tempo ? 0.0 : 1e25);
    timeBlocks(state, 64, [&] {
        if (tempo)
            host.session.jumpTo(0.0);
        benchmark::DoNotOptimize(host.block(nullptr, 0));
    });
}
BENCHMARK(absurdHost)->Arg(0)->Arg(1)->UseManualTime();

// The worst block a host can ask for: a tempo so high that a block spans billions of steps, every piece cut by one
// of 2,048 trigger notes (patterns 60 and 61 in turn, each a new start) and 256 points of swing, mute and solo. An
// ordinary tempo beside it, and the tempi between, at which the lanes' shifts spread their work over many passes.
void absurdTempoWithTriggersAndPoints(benchmark::State& state)
{
    constexpr int kFrames = 512;
    std::vector<MidiEvent> triggers;
    for (int i = 0; i < 2048; ++i)
        triggers.push_back({i * kFrames / 2048, 0x90, uint8_t(60 + i % 2), 100});
    std::vector<cpn::ParamChange> points;
    for (int i = 0; i < 256; ++i) {
        const auto kind = uint8_t(i % 3);
        points.push_back({i * 2, kind, kind == 0 ? 0 : (i / 3) % cpn::kNumLanes, kind == 0 ? i % 101 : (i / 7) % 2});
    }
    Host host(cpn::test::heaviestProject(), kFrames, false);
    host.session.tempo = double(state.range(0));
    timeBlocks(state, kFrames, [&] {
        host.session.jumpTo(0.0);
        benchmark::DoNotOptimize(host.session.engine().process(host.session.context(kFrames), triggers.data(),
                                                               int(triggers.size()), points.data(),
                                                               int(points.size()), host.out.data(),
                                                               int(host.out.size())));
        host.session.advance(kFrames);
        host.drain();
    });
}
BENCHMARK(absurdTempoWithTriggersAndPoints)
    ->Arg(120)
    ->Arg(1000000)
    ->Arg(1000000000)
    ->Arg(1000000000000)
    ->Arg(1000000000000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void passThroughOnly(benchmark::State& state)
{
    const std::vector<MidiEvent> input = controllers(8, 64);
    Host host(Project(), 64, false);
    timeBlocks(state, 64, [&] { benchmark::DoNotOptimize(host.block(input.data(), int(input.size()))); });
}
BENCHMARK(passThroughOnly)->UseManualTime();

// The main thread's cost per edit: a copy of the whole project and the retire.
void publishAndRetire(benchmark::State& state)
{
    const auto engine = std::make_unique<Engine>(1);
    const Project project = cpn::test::heaviestProject();
    for (auto _ : state)
        engine->publish(project);
}
BENCHMARK(publishAndRetire)->Unit(benchmark::kMicrosecond);

// A discontinuity block looks up every trigger note of its first sample in a full timeline, built as the engine's
// timelines are: every note held briefly, or the first 24 held across the whole timeline.
void heldNoteSearches(benchmark::State& state)
{
    const bool longHeld = state.range(0) != 0;
    cpn::SourceItem item;
    item.end = 1e7;
    for (size_t i = 0; i < cpn::NoteTimeline::kMaxNotes; ++i) {
        const double start = double(i) * 0.25;
        item.notes.push_back({int(60 + i % 24), start, longHeld && i < 24 ? 1e6 : start + 1.0, false});
    }
    const cpn::NoteTimeline timeline = cpn::buildTimeline({item}, 60, 83, {}, {});
    cpn::TimelineNote found;
    timeBlocks(state, 64, [&] {
        for (int pitch = 60; pitch < 84; ++pitch)
            benchmark::DoNotOptimize(cpn::findHeldNote(timeline, pitch, 16000.1, found));
    });
}
BENCHMARK(heldNoteSearches)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
