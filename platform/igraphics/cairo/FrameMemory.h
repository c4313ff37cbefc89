#pragma once

#include <cstddef>

namespace iplug::igraphics {

// Zeroed memory for a frame's pixels, mapped on its own: a frame of 2 MiB or more lies in huge pages where
// the system grants them, so that drawing a large frame the first time faults in a few pages, not
// thousands. Throws std::bad_alloc when nothing can be mapped.
class FrameMemory {
public:
    explicit FrameMemory(std::size_t bytes);
    ~FrameMemory();
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    unsigned char* data() const { return mData; }

private:
    void* mMapping = nullptr;
    std::size_t mMapped = 0;
    unsigned char* mData = nullptr;
};

} // namespace iplug::igraphics
