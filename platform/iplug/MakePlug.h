#pragma once

#include "platform/iplug/IPlugConfig.h"

namespace iplug {

class IPlugVST3;

// Builds one instance of the plug-in on the heap, with one reference; the plug-in defines it.
IPlugVST3* MakePlug(const InstanceInfo& info);

} // namespace iplug
