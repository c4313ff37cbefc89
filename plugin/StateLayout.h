#pragma once

#include "platform/iplug/IPlugByteChunk.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstddef>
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
// The history text keeps the newest entries that fit in this many bytes, and always the current one; a longer
// one is not loaded.
inline constexpr size_t kMaxHistoryTextBytes = size_t(32) << 20;

// Finds the fields from `start`; false when a marker, a length or the parameters do not fit what
// the chunk holds, a text is longer than its cap, or the zoom lies outside 75..200.
bool readStateLayout(const iplug::IByteChunk& chunk, int start, int paramCount, StateLayout& layout);
// Reads the same fields from the host's stream into the chunk, one after the other, each length checked before
// the bytes it counts are read, so that nothing after the parameters is read and an oversized text not at all.
// False, as readStateLayout, or when the stream ends first.
bool readStateFields(Steinberg::IBStream* stream, iplug::IByteChunk& chunk, int paramCount);

} // namespace cpn
