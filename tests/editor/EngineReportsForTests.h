#pragma once

#include "engine/Engine.h"

namespace cpn {

// Pushes report entries straight into an engine's rings, as its audio thread would, including entries that
// the engine itself never makes (lanes outside 0 to 15, stale steps).
struct EngineReportsForTests {
    static void playhead(Engine& engine, int pattern, int lane, int step) { engine.notify(pattern, lane, step); }
    static void hit(Engine& engine, int pattern, int lane) { engine.notifyHit(pattern, lane); }
    static void record(Engine& engine, const RecordEvent& event) { engine.notifyRecord(event); }
};

} // namespace cpn
