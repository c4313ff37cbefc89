#pragma once

#include "pluginterfaces/base/funknown.h"

#include <string>

namespace iplug {

// The name the host application gives for itself, as UTF-8 in lower case; empty when the context is
// no host application or gives no name.
std::string hostNameOf(Steinberg::FUnknown* context);

} // namespace iplug
