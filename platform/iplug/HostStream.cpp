#include "platform/iplug/HostStream.h"

#include <limits>

using namespace Steinberg;

namespace iplug {
namespace {

constexpr int32 kPiece = 128;

// Room for what the stream holds after its position, when it can tell, and for the piece that finds its end,
// so that the chunk never grows by doubling; the position stays.
void reserveRest(IBStream* stream, IByteChunk& chunk)
{
    int64 start = 0;
    int64 end = 0;
    if (stream->tell(&start) != kResultOk || stream->seek(0, IBStream::kIBSeekEnd, &end) != kResultOk)
        return;
    if (stream->seek(start, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return;
    if (end > start && end - start <= std::numeric_limits<int>::max() - kPiece - chunk.Size())
        chunk.Reserve(chunk.Size() + int(end - start) + kPiece);
}

} // namespace

bool writeChunk(IBStream* stream, IByteChunk& chunk)
{
    int32 written = 0;
    const int32 size = chunk.Size();
    return stream->write(chunk.GetData(), size, &written) == kResultOk && written == size;
}

bool readToEnd(IBStream* stream, IByteChunk& chunk)
{
    reserveRest(stream, chunk);
    for (;;) {
        if (chunk.Size() > std::numeric_limits<int>::max() - kPiece)
            return false;
        const int before = chunk.Size();
        int32 read = 0;
        const tresult result = stream->read(chunk.Extend(kPiece), kPiece, &read);
        if (read < 0 || read > kPiece)
            read = 0;
        chunk.Shrink(before + read);
        // Streams answer the end of their data with a short read, some with kResultFalse.
        if (result != kResultOk)
            return result == kResultFalse;
        if (read < kPiece)
            return true;
    }
}

} // namespace iplug
