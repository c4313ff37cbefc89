/*
 * Moves bytes between the host's stream and the plug-in's chunks. Reads loop until the wanted
 * count is there or the stream gives out, and readBytes keeps just what arrived. Writes go through
 * a buffer that is emptied before a long piece, so bytes reach the stream in call order; a caller
 * must end with Flush, since the destructor does not send what is left.
 */
#include "platform/iplug/HostStream.h"

#include <algorithm>
#include <limits>

using namespace Steinberg;

namespace iplug {

int readInto(IBStream* stream, uint8_t* room, int size)
{
    int done = 0;
    while (done < size) {
        int32 read = 0;
        const tresult result = stream->read(room + done, size - done, &read);
        // A count beyond what was asked would carry done past the end of the room, so it ends the
        // read like an empty one.
        if (read <= 0 || read > size - done)
            break;
        done += read;
        // Streams answer the end of their data with a short read, some with kResultFalse.
        if (result != kResultOk)
            break;
    }
    return done;
}

bool readBytes(IBStream* stream, IByteChunk& chunk, int size)
{
    // Subtracting from the maximum avoids the int overflow that adding the two sizes could cause.
    if (size < 0 || size > std::numeric_limits<int>::max() - chunk.Size())
        return false;
    const int start = chunk.Size();
    const int done = readInto(stream, chunk.Extend(size), size);
    // Cuts off the unwritten tail: with 10 bytes held, 100 asked and 30 read, 40 remain.
    chunk.Shrink(start + done);
    return done == size;
}

StreamWriter::StreamWriter(IBStream* stream) : mStream(stream)
{
    mBuffer.Reserve(kBufferBytes);
}

void StreamWriter::PutBytes(const void* data, size_t size)
{
    if (size >= size_t(kBufferBytes)) {
        Flush();
        write(data, size);
        return;
    }
    makeRoom(size);
    mBuffer.PutBytes(data, int(size));
}

bool StreamWriter::Flush()
{
    write(mBuffer.GetData(), size_t(mBuffer.Size()));
    mBuffer.Clear();
    return !mFailed;
}

void StreamWriter::makeRoom(size_t size)
{
    if (size_t(mBuffer.Size()) + size > size_t(kBufferBytes))
        Flush();
}

void StreamWriter::write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0 && !mFailed) {
        const int32 piece = int32(std::min(size, size_t(std::numeric_limits<int32>::max())));
        int32 written = 0;
        // A failure sticks: later writes are skipped and every later Flush returns false.
        mFailed = mStream->write(const_cast<uint8_t*>(bytes), piece, &written) != kResultOk || written != piece;
        bytes += piece;
        size -= piece;
    }
}

} // namespace iplug
