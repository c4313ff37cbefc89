#pragma once

#include "platform/iplug/IPlugByteChunk.h"

#include "pluginterfaces/base/ibstream.h"

namespace iplug {

// Writes the whole chunk at the stream's current position; false when the stream took less.
bool writeChunk(Steinberg::IBStream* stream, IByteChunk& chunk);
// Appends what the stream holds from its current position to its end, read in pieces of 128
// bytes; false on a read error or when the data would pass the chunk's largest size.
bool readToEnd(Steinberg::IBStream* stream, IByteChunk& chunk);

} // namespace iplug
