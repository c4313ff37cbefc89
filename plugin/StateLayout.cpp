/*
 * Reads the plug-in's saved state from the host's stream field by field, in the order zoom,
 * project text, history text, parameters. Everything but the history text is appended to one chunk
 * and found again by offset, so each step relies on the ones before it having run. The first field
 * that does not fit ends the reading.
 */
#include "plugin/StateLayout.h"

#include "platform/iplug/HostStream.h"

#include <climits>
#include <utility>

namespace cpn {
namespace {

// The bytes land at the chunk's end, so its size before the read is where the value is then taken
// from.
bool readInt(Steinberg::IBStream* stream, iplug::IByteChunk& bytes, int32_t& value)
{
    const int at = bytes.Size();
    return iplug::readBytes(stream, bytes, 4) && bytes.Get(&value, at) >= 0;
}

// The length of the project text, after the zoom when there is one.
bool readZoom(Steinberg::IBStream* stream, StateFields& fields, int32_t& projectSize)
{
    if (!readInt(stream, fields.bytes, projectSize))
        return false;
    // The marker is negative and so cannot be mistaken for a length; a second one after the zoom
    // is refused as a negative size.
    if (projectSize != kZoomMarker)
        return true;
    int32_t percent = 0;
    if (!readInt(stream, fields.bytes, percent) || percent < 75 || percent > 200)
        return false;
    fields.percent = percent;
    return readInt(stream, fields.bytes, projectSize);
}

// Room is made for the fields up to the end, which all land in the chunk but the history text.
bool readProjectText(Steinberg::IBStream* stream, StateFields& fields, int32_t size, int paramBytes)
{
    if (size < 0 || size_t(size) > Document::kMaxProjectTextBytes)
        return false;
    fields.projectAt = fields.bytes.Size();
    fields.projectSize = size;
    fields.bytes.Reserve(fields.projectAt + size + 4 + paramBytes);
    return iplug::readBytes(stream, fields.bytes, size);
}

bool readHistoryText(Steinberg::IBStream* stream, StateFields& fields)
{
    int32_t size = 0;
    if (!readInt(stream, fields.bytes, size) || size < 0 || size_t(size) > kMaxHistoryTextBytes)
        return false;
    const TextSource source = [stream](char* into, size_t count) {
        return count <= INT_MAX && iplug::readInto(stream, reinterpret_cast<uint8_t*>(into), int(count)) == int(count);
    };
    return Document::readHistory(size_t(size), source, fields.history);
}

} // namespace

bool readStateFields(Steinberg::IBStream* stream, int paramCount, StateFields& fields)
{
    const int paramBytes = paramCount * int(sizeof(double));
    StateFields read;
    int32_t projectSize = 0;
    if (!readZoom(stream, read, projectSize) || !readProjectText(stream, read, projectSize, paramBytes)
        || !readHistoryText(stream, read))
        return false;
    // The history's length is in the chunk but its text is not: with no zoom and 10 bytes of
    // project text, the text is at 4 and the parameters at 18.
    read.paramsAt = read.bytes.Size();
    if (!iplug::readBytes(stream, read.bytes, paramBytes))
        return false;
    // Handed over only once complete, so a failed read leaves the caller's fields as they were.
    fields = std::move(read);
    return true;
}

} // namespace cpn
