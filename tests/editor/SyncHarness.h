#pragma once

#include "EngineHarness.h"

#include "editor/logic/EditorSync.h"

namespace cpn {

// The editor on a real engine with the synchronisation that a window would run.
struct SyncHarness : EngineHarness {
    EditorSync sync{ed, *engine, 0.06, 0.3};
};

} // namespace cpn
