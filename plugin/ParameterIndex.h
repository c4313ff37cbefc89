#pragma once

namespace cpn {

// The plug-in's host parameters by index (the VST3 parameter id).
inline constexpr int kParamEdit = 0;       // the id of the shown history state
inline constexpr int kParamSwing = 1;
inline constexpr int kParamMuteFirst = 2;  // + lane index
inline constexpr int kParamSoloFirst = 18; // + lane index
inline constexpr int kNumParams = 34;

} // namespace cpn
