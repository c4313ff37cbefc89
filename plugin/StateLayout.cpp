#include "plugin/StateLayout.h"

#include "model/Document.h"
#include "platform/iplug/HostStream.h"

namespace cpn {
namespace {

// The bytes of a state as its fields are read: the chunk's, and, when the state comes from the host's stream,
// those read from it into the chunk as each field is reached.
class StateBytes {
public:
    explicit StateBytes(const iplug::IByteChunk& chunk) : mChunk(chunk) {}
    StateBytes(Steinberg::IBStream* stream, iplug::IByteChunk& chunk) : mChunk(chunk), mFilled(&chunk), mStream(stream)
    {
    }

    // Whether `size` bytes lie at `position`, read from the stream first when it is there.
    bool have(int64_t position, int64_t size)
    {
        if (mChunk.Fits(position, size))
            return true;
        if (!mFilled || position < 0 || position > mChunk.Size() || size < 0)
            return false;
        const int64_t missing = position + size - mChunk.Size();
        return missing <= INT32_MAX && iplug::readBytes(mStream, *mFilled, int(missing));
    }
    // Room for the bytes up to `end` before they are read, so that a long field is read into its place at once.
    void expect(int64_t end)
    {
        if (mFilled && end <= INT32_MAX)
            mFilled->Reserve(int(end));
    }
    const iplug::IByteChunk& chunk() const { return mChunk; }

private:
    const iplug::IByteChunk& mChunk;
    iplug::IByteChunk* mFilled = nullptr;
    Steinberg::IBStream* mStream = nullptr;
};

// A text's place: after its 32-bit length at `position`, at most `cap` bytes, with `following` bytes expected
// after it. Moves `position` past the text.
bool readText(StateBytes& bytes, int& position, size_t cap, int64_t following, int& at, int& length)
{
    int32_t stored = 0;
    if (!bytes.have(position, 4) || bytes.chunk().Get(&stored, position) < 0 || stored < 0 || size_t(stored) > cap)
        return false;
    const int after = position + 4;
    bytes.expect(int64_t(after) + stored + following);
    if (!bytes.have(after, stored))
        return false;
    at = after;
    length = stored;
    position = after + stored;
    return true;
}

bool readZoom(StateBytes& bytes, int& position, int& percent)
{
    int32_t first = 0;
    if (!bytes.have(position, 4) || bytes.chunk().Get(&first, position) < 0 || first != kZoomMarker)
        return true;
    int32_t stored = 0;
    if (!bytes.have(position + 4, 4) || bytes.chunk().Get(&stored, position + 4) < 0 || stored < 75 || stored > 200)
        return false;
    percent = stored;
    position += 8;
    return true;
}

std::string_view textAt(const iplug::IByteChunk& chunk, int at, int length)
{
    return std::string_view(reinterpret_cast<const char*>(chunk.GetData()) + at, size_t(length));
}

// The texts' places are kept as positions until the end, since the chunk may move while the stream fills it.
bool readLayout(StateBytes& bytes, int start, int paramCount, StateLayout& layout)
{
    if (start < 0)
        return false;
    const int64_t paramBytes = int64_t(paramCount) * int64_t(sizeof(double));
    StateLayout found;
    int position = start;
    int projectAt = 0;
    int projectLength = 0;
    int historyAt = 0;
    int historyLength = 0;
    if (!readZoom(bytes, position, found.percent)
        || !readText(bytes, position, Document::kMaxProjectTextBytes, 4, projectAt, projectLength)
        || !readText(bytes, position, kMaxHistoryTextBytes, paramBytes, historyAt, historyLength)
        || !bytes.have(position, paramBytes))
        return false;
    found.projectText = textAt(bytes.chunk(), projectAt, projectLength);
    found.historyText = textAt(bytes.chunk(), historyAt, historyLength);
    found.paramsAt = position;
    layout = found;
    return true;
}

} // namespace

bool readStateLayout(const iplug::IByteChunk& chunk, int start, int paramCount, StateLayout& layout)
{
    StateBytes bytes(chunk);
    return readLayout(bytes, start, paramCount, layout);
}

bool readStateFields(Steinberg::IBStream* stream, iplug::IByteChunk& chunk, int paramCount)
{
    StateBytes bytes(stream, chunk);
    StateLayout layout;
    return readLayout(bytes, chunk.Size(), paramCount, layout);
}

} // namespace cpn
