#pragma once

namespace iplug {

// Who changed a parameter.
enum EParamSource { kReset, kHost, kPresetRecall, kUI, kDelegate };

} // namespace iplug
