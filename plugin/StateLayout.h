#pragma once

#include "model/Document.h"
#include "platform/iplug/IPlugByteChunk.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cpn {

// The plug-in's part of a state as read from the host's stream: an optional zoom (the marker -2, then the per
// cent), the project text and the history text, each after its 32-bit length, then one double per parameter.
struct StateFields {
    int percent = 100;
    iplug::IByteChunk bytes; // every field as read but the history text
    int projectAt = 0;
    int projectSize = 0;
    int paramsAt = 0;
    Document::TextHistory history;

    std::string_view projectText() const
    {
        return {reinterpret_cast<const char*>(bytes.GetData()) + projectAt, size_t(projectSize)};
    }
};

inline constexpr int32_t kZoomMarker = -2;
// The history text keeps the newest entries that fit in this many bytes, and always the current one; a longer
// one is not loaded.
inline constexpr size_t kMaxHistoryTextBytes = size_t(32) << 20;

// Reads the fields one after the other, each length checked before the bytes it counts are read, so that nothing
// after the parameters is read and an oversized text not at all; the history text is read as it comes, through a
// window. False when a marker or a length does not fit (a text longer than its cap, a zoom outside 75..200) or
// the stream ends first.
bool readStateFields(Steinberg::IBStream* stream, int paramCount, StateFields& fields);

} // namespace cpn
