#pragma once

#include "platform/iplug/IPlugByteChunk.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstddef>
#include <cstdint>

namespace iplug {

// Fills `room` with exactly `size` bytes read from the stream's position, reading on after short reads (which a
// stream may return before its end), so that nothing after them is read; the room is filled by the stream alone.
// The number of bytes read: fewer when the stream ends or fails first.
int readInto(Steinberg::IBStream* stream, uint8_t* room, int size);
// The same bytes appended to the chunk; false when the stream ends or fails first, the chunk then holding what
// was read.
bool readBytes(Steinberg::IBStream* stream, IByteChunk& chunk, int size);

// Writes to the host's stream at its position. Short fields gather in a buffer of its own, so that each does not
// cost the stream a call; long pieces pass straight through, so that the state is never copied whole.
class StreamWriter {
public:
    explicit StreamWriter(Steinberg::IBStream* stream);

    template <typename T>
    void Put(const T* value)
    {
        makeRoom(sizeof(T));
        mBuffer.Put(value);
    }
    void PutBytes(const void* data, size_t size);
    // Hands the stream what the buffer holds; false when the stream has taken less than it was given.
    bool Flush();

private:
    static constexpr int kBufferBytes = 64 << 10;

    // Flushes the buffer when `size` more bytes would not fit in it.
    void makeRoom(size_t size);
    void write(const void* data, size_t size);

    Steinberg::IBStream* mStream;
    IByteChunk mBuffer;
    bool mFailed = false;
};

} // namespace iplug
