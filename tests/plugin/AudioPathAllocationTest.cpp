// The plug-in's audio path allocates nothing: every call a host makes on its audio thread runs
// while the global allocation functions count.
#include "tests/engine/HeaviestProject.h"
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* countedAllocation(std::size_t size, std::size_t alignment) noexcept
{
    if (counting.load())
        ++allocations;
    alignment = std::max(alignment, alignof(std::max_align_t));
    return std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment);
}

void* countedOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* memory = countedAllocation(size, alignment))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// Every form is replaced, so that no allocation escapes the count and every block goes back to free().
void* operator new(std::size_t n) { return countedOrThrow(n, 0); }
void* operator new[](std::size_t n) { return countedOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return countedOrThrow(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedOrThrow(n, std::size_t(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return countedAllocation(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return countedAllocation(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAllocation(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAllocation(n, std::size_t(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

constexpr ParamID kBypass = 65536;
constexpr int kLargestBlock = 4096;
constexpr double kSamplesPerQuarter = 24000.0; // 120 beats per minute at 48 kHz

ParamID proxy(int channel, int number)
{
    return ParamID(65538 + 130 * channel + number);
}

void rollingAt(Block& block, double ppq)
{
    block.context.state |= ProcessContext::kPlaying;
    block.context.projectTimeMusic = ppq;
    block.context.barPositionMusic = 4.0 * static_cast<int>(ppq / 4.0);
}

void process(Clatterpine& plugin, Block& block)
{
    plugin.process(block.data);
}

TEST(AudioPathAllocation, TheHookCountsAnAllocation)
{
    int* volatile made = nullptr; // kept, so that the compiler cannot leave the allocation out
    allocations = 0;
    counting = true;
    made = new int(1);
    counting = false;
    delete made;
    EXPECT_EQ(allocations.load(), 1);
}

// One plug-in on the heaviest project, called in turn as a host calls it from its audio thread.
TEST(AudioPathAllocation, NoCallOnTheAudioThreadAllocates)
{
    struct Call {
        const char* name;
        int frames;
        void (*arrange)(Block&); // before the call, not counted
        void (*run)(Clatterpine&, Block&) = process;
        int leastSent = 0;
    };
    const Call calls[] = {
        {"a trigger starts a block full of hits", kLargestBlock,
         [](Block& b) {
             rollingAt(b, 0.0);
             b.inputEvents.events = {noteOn(0, 0, 60, 1.0f), noteOn(3, 0, 40, 0.5f), polyPressure(5, 1, 41, 0.3f),
                                     noteOff(900, 0, 40, 0.0f)};
             b.changes.add(1, 10, 0.35);
             b.changes.add(2, 20, 1.0);
             b.changes.add(20, 30, 0.0);
             b.changes.add(0, 0, 0.000007);
             b.changes.add(proxy(0, 7), 40, 0.5);
             b.changes.add(proxy(2, 128), 50, 0.5);
             b.changes.add(proxy(3, 129), 60, 0.25);
         },
         process, 128},
        {"the pattern plays on", kLargestBlock, [](Block& b) { rollingAt(b, kLargestBlock / kSamplesPerQuarter); },
         process, 128},
        {"more input than the lists hold", 256,
         [](Block& b) {
             rollingAt(b, 2 * kLargestBlock / kSamplesPerQuarter);
             for (int i = 0; i < Clatterpine::kMaxMidiEvents + 50; ++i)
                 b.inputEvents.events.push_back(noteOn(i % 300 - 20, i % 16, 30 + i % 20, 0.7f));
             b.inputEvents.failing = {3, 70};
             for (int i = 0; i < Clatterpine::kMaxParamChanges + 50; ++i)
                 b.changes.add(ParamID(1 + i % 33), 255 - i % 256, (i % 3) / 2.0);
         }},
        {"in place", 64, [](Block& b) { b.processInPlace(); }},
        {"without inputs", 64, [](Block& b) { b.withoutInputs(); }},
        {"64-bit audio", 64,
         [](Block& b) {
             static double samples[4][64] = {};
             static double* inputs[] = {samples[0], samples[1]};
             static double* outputs[] = {samples[2], samples[3]};
             b.data.symbolicSampleSize = kSample64;
             b.data.inputs[0].channelBuffers64 = inputs;
             b.data.outputs[0].channelBuffers64 = outputs;
         }},
        {"bypassed, with MIDI and points", 64,
         [](Block& b) {
             b.changes.add(kBypass, 0, 1.0);
             b.changes.add(2, 30, 0.0);
             b.changes.add(proxy(0, 1), 3, 1.0);
             b.inputEvents.events = {noteOn(1, 0, 61, 1.0f)};
         }},
        {"bypass ends", 64, [](Block& b) { b.changes.add(kBypass, 0, 0.0); }},
        {"a call without samples", 0, [](Block& b) { b.inputEvents.events = {noteOn(0, 0, 62, 1.0f)}; }},
        {"more samples than announced", kLargestBlock + 1, [](Block&) {}},
        {"a jump back into the held trigger", 512, [](Block& b) { rollingAt(b, 0.5); }},
        {"a bar start after the position", 512,
         [](Block& b) {
             rollingAt(b, 1.0);
             b.context.barPositionMusic = 4.0;
         }},
        {"no transport", 64, [](Block& b) { b.data.processContext = nullptr; }},
        {"processing stopped and started", 0, [](Block&) {},
         [](Clatterpine& plugin, Block&) {
             plugin.setProcessing(false);
             plugin.setProcessing(true);
         }},
        {"controller mapping and conversions", 0, [](Block&) {},
         [](Clatterpine& plugin, Block&) {
             FUnknownPtr<IMidiMapping> mapping(static_cast<IAudioProcessor*>(&plugin));
             ParamID id = 0;
             mapping->getMidiControllerAssignment(0, 4, 74, id);
             plugin.plainParamToNormalized(id, 0.5);
             plugin.normalizedParamToPlain(1, 0.33f);
             plugin.plainParamToNormalized(0, 123456.0);
             plugin.getParamNormalized(2);
         }},
    };

    PluginSession session(kLargestBlock);
    Clatterpine& plugin = session.plugin();
    ClatterpineProbe::engine(plugin).publish(heaviestProject());
    for (const Call& call : calls) {
        Block block(call.frames);
        block.fillInput(0.25f, -0.5f);
        block.outputEvents.events.reserve(Clatterpine::kMaxMidiEvents);
        call.arrange(block);
        allocations = 0;
        counting = true;
        call.run(plugin, block);
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << call.name;
        EXPECT_GE(int(block.outputEvents.events.size()), call.leastSent) << call.name;
    }
}

} // namespace
