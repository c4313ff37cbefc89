#pragma once

#include <cstdint>

namespace iplug {

// One short MIDI message at a sample offset in the block.
struct IMidiMsg {
    int mOffset = 0;
    uint8_t mStatus = 0;
    uint8_t mData1 = 0;
    uint8_t mData2 = 0;
};

} // namespace iplug
