#pragma once

#include "platform/iplug/IPlugByteChunk.h"

#include <cstdint>
#include <string_view>

namespace cpn {

// Where the fields of the plug-in's part of a state lie: an optional zoom (the marker -2, then the
// per cent), the project text and the history text, each after its 32-bit length, then one double
// per parameter.
struct StateLayout {
    int percent = 100;
    std::string_view projectText;
    std::string_view historyText;
    int paramsAt = 0;
};

inline constexpr int32_t kZoomMarker = -2;

// Finds the fields from `start`; false when a marker, a length or the parameters do not fit what
// the chunk holds, or the zoom lies outside 75..200.
bool readStateLayout(const iplug::IByteChunk& chunk, int start, int paramCount, StateLayout& layout);

} // namespace cpn
