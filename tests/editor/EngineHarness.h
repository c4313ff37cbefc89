#pragma once

#include "EditorHarness.h"
#include "EngineReportsForTests.h"

#include "engine/Engine.h"

#include <memory>
#include <vector>

namespace cpn {

// The logging editor wired to a real engine as the plug-in wires them: every change is published, play and
// record reach the engine's requests. Blocks run with the host transport stopped unless told otherwise.
struct EngineHarness : EditorHarness {
    static constexpr int kFramesPerStep = 6000; // a 16th at 120 beats a minute and 48 kHz

    std::unique_ptr<Engine> engine = std::make_unique<Engine>(uint64_t(7));

    EngineHarness()
    {
        ed.onProjectChanged = [this, logged = ed.onProjectChanged] {
            logged();
            engine->publish(doc.project);
        };
        ed.setStandalonePlay = [this, logged = ed.setStandalonePlay](bool on) {
            logged(on);
            engine->requestStandalone(on, doc.project.shownPattern);
        };
        ed.setRecordArm = [this, logged = ed.setRecordArm](bool on) {
            logged(on);
            engine->setRecordArm(on);
        };
        engine->publish(doc.project);
    }

    void block(int frames, const std::vector<MidiEvent>& input = {}, bool hostPlaying = false)
    {
        BlockContext context;
        context.numSamples = frames;
        context.playing = hostPlaying;
        context.ppqValid = hostPlaying;
        std::vector<MidiEvent> out(2048);
        engine->process(context, input.data(), int(input.size()), nullptr, 0, out.data(), int(out.size()));
    }
    static MidiEvent noteOn(int note, int velocity = 100) { return {0, 0x90, uint8_t(note), uint8_t(velocity)}; }

    // Standalone play of a pattern, started by the engine's next block.
    void playStandalone(int pattern)
    {
        engine->requestStandalone(true, pattern);
        block(0);
    }
    // The request ends; the engine stops and reports the stop entry.
    void stopStandalone()
    {
        engine->requestStandalone(false, 0);
        block(0);
    }

    void pushPlayhead(int pattern, int lane, int step) { EngineReportsForTests::playhead(*engine, pattern, lane, step); }
    void pushHit(int pattern, int lane) { EngineReportsForTests::hit(*engine, pattern, lane); }
};

} // namespace cpn
