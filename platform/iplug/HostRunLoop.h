#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug {

// The Linux run loop a host object offers, or null when it offers none.
Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoopOf(Steinberg::FUnknown* hostObject);

} // namespace iplug
