/*
 * Checks the plug-in's part of a state field by field and notes where each field lies. One
 * position runs through the zoom, the two texts and the parameters, and the caller's layout is
 * written only once all of them fit. The texts are views into the chunk's bytes, not copies, so
 * they hold only while the chunk lives unchanged.
 */
#include "plugin/StateLayout.h"

namespace cpn {
namespace {

// The text after a 32-bit length at `position`; moves `position` past it.
bool readText(const iplug::IByteChunk& chunk, int& position, std::string_view& text)
{
    int32_t length = 0;
    const int after = chunk.Get(&length, position);
    if (after < 0 || !chunk.Fits(after, length))
        return false;
    text = std::string_view(reinterpret_cast<const char*>(chunk.GetData()) + after, size_t(length));
    position = after + length;
    return true;
}

bool readZoom(const iplug::IByteChunk& chunk, int& position, int& percent)
{
    // Without the marker the position stays put, and the same four bytes are read again as the
    // project text's length.
    int32_t first = 0;
    if (chunk.Get(&first, position) < 0 || first != kZoomMarker)
        return true;
    int32_t stored = 0;
    if (chunk.Get(&stored, position + 4) < 0 || stored < 75 || stored > 200)
        return false;
    percent = stored;
    position += 8;
    return true;
}

} // namespace

bool readStateLayout(const iplug::IByteChunk& chunk, int start, int paramCount, StateLayout& layout)
{
    if (start < 0)
        return false;
    StateLayout found;
    int position = start;
    if (!readZoom(chunk, position, found.percent) || !readText(chunk, position, found.projectText)
        || !readText(chunk, position, found.historyText)
        || !chunk.Fits(position, int64_t(paramCount) * int64_t(sizeof(double))))
        return false;
    found.paramsAt = position;
    layout = found;
    return true;
}

} // namespace cpn
