// The identifiers of the host's Linux run loop and of the timers it drives, which the SDK declares
// but leaves for the module to define.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg::Linux {
DEF_CLASS_IID(IRunLoop)
DEF_CLASS_IID(ITimerHandler)
} // namespace Steinberg::Linux
