// The plug-in's audio path allocates nothing: every call a host makes on its audio thread runs
// while the global allocation functions count.
#include "tests/engine/HeaviestProject.h"
#include "tests/plugin/ClatterpineProbe.h"
#include "tests/plugin/PluginSession.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace cpn::test;

// A point on this ID takes neither of the other routes used here: it lies far above the plug-in's
// own parameters and two below 65538, where the controller proxies begin.
constexpr ParamID kBypass = 65536;
constexpr int kLargestBlock = 4096;
constexpr double kSamplesPerQuarter = 24000.0; // 120 beats per minute at 48 kHz

// Each channel owns 130 IDs in a row: 0 to 127 are its controllers, 128 is channel pressure and
// 129 is pitch bend. proxy(2, 128) is 65538 + 260 + 128 = 65926, the pressure of channel 2.
ParamID proxy(int channel, int number)
{
    return ParamID(65538 + 130 * channel + number);
}

// Sets the playing flag without clearing other state bits. The bar start assumes bars of four
// quarters and a position that is not negative, since the cast truncates: 5.5 gives 4.0.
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

// Proves that the counter works. Without it, a hook that was never linked in would make the zero
// expected by the next test meaningless.
TEST(AudioPathAllocation, TheHookCountsAnAllocation)
{
    int* volatile made = nullptr; // kept, so that the compiler cannot leave the allocation out
    cpn::test::allocationCount = 0;
    cpn::test::countingAllocations = true;
    made = new int(1);
    // Counting ends before the delete and the expectation, so that only the one new is measured.
    cpn::test::countingAllocations = false;
    delete made;
    EXPECT_EQ(cpn::test::allocationCount.load(), 1);
}

// One plug-in on the heaviest project, called in turn as a host calls it from its audio thread.
TEST(AudioPathAllocation, NoCallOnTheAudioThreadAllocates)
{
    // The lambdas below capture nothing, so they convert to plain function pointers. An entry that
    // gives no run calls process.
    struct Call {
        const char* name;
        int frames;
        void (*arrange)(Block&); // before the call, not counted
        void (*run)(Clatterpine&, Block&) = process;
        int leastSent = 0;
    };
    // The order matters, because one plug-in receives all the calls and keeps its state between
    // them: "bypass ends" undoes the bypass set two entries earlier, and the second block starts
    // where the first one stopped, at 4096 / 24000 quarters.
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
             // Two full blocks have gone by, so this position, 8192 / 24000 or about 0.34
             // quarters, follows on from the previous call.
             rollingAt(b, 2 * kLargestBlock / kSamplesPerQuarter);
             // Fifty events more than the plug-in's limit. The offsets start at -20 and may reach
             // 279 in a block of 256 frames, so some lie outside the block.
             for (int i = 0; i < Clatterpine::kMaxMidiEvents + 50; ++i)
                 b.inputEvents.events.push_back(noteOn(i % 300 - 20, i % 16, 30 + i % 20, 0.7f));
             b.inputEvents.failing = {3, 70};
             // Walks over parameters 1 to 33, which are swing, mutes and solos, with values 0, 0.5
             // and 1. Offsets count down from 255, so the points are added in falling order of
             // time.
             for (int i = 0; i < Clatterpine::kMaxParamChanges + 50; ++i)
                 b.changes.add(ParamID(1 + i % 33), 255 - i % 256, (i % 3) / 2.0);
         }},
        {"in place", 64, [](Block& b) { b.processInPlace(); }},
        {"without inputs", 64, [](Block& b) { b.withoutInputs(); }},
        {"64-bit audio", 64,
         [](Block& b) {
             // Static, because the lambda has returned by the time the block is processed and the
             // bus keeps only pointers to these arrays.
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
             // rollingAt sets the bar start to 0.0 here; the next line moves it to 4.0, three
             // quarters after the position.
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
             // FUnknownPtr queries the object for the interface as a host would. The cast settles
             // which base it starts from.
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
    // Published before counting starts, so what it takes to hand over the project is not held
    // against the audio thread.
    ClatterpineProbe::engine(plugin).publish(heaviestProject());
    for (const Call& call : calls) {
        Block block(call.frames);
        block.fillInput(0.25f, -0.5f);
        // Room is made beforehand so that the test's own list does not allocate while it collects
        // the plug-in's output.
        block.outputEvents.events.reserve(Clatterpine::kMaxMidiEvents);
        // Filling the event and change lists may allocate, so it has to happen before counting is
        // switched on.
        call.arrange(block);
        cpn::test::allocationCount = 0;
        cpn::test::countingAllocations = true;
        call.run(plugin, block);
        // Switched off before the expectations, which may allocate themselves.
        cpn::test::countingAllocations = false;
        EXPECT_EQ(cpn::test::allocationCount.load(), 0) << call.name;
        // Guards against a call that allocates nothing because it did nothing: the two playing
        // blocks have to send at least 128 events. For the other entries the bound is 0.
        EXPECT_GE(int(block.outputEvents.events.size()), call.leastSent) << call.name;
    }
}

} // namespace
