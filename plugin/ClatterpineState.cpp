#include "plugin/Clatterpine.h"

#include "plugin/ParameterIndex.h"
#include "plugin/StateLayout.h"
#include "plugin/ZoomPercent.h"

#include <limits>
#include <string>

namespace {

// The history text keeps the newest entries that fit in this many bytes, and always the current one.
constexpr size_t kMaxHistoryTextBytes = size_t(32) << 20;
constexpr uint64_t kHistoryEntriesSaved = 200;

bool putText(iplug::IByteChunk& chunk, const std::string& text)
{
    if (text.size() > size_t(std::numeric_limits<int32_t>::max() - chunk.Size() - 4))
        return false;
    const int32_t length = int32_t(text.size());
    chunk.Put(&length);
    chunk.PutBytes(text.data(), length);
    return true;
}

// The history text is long: it is written into the chunk in place, after a length filled in afterwards, with
// room for the `following` bytes written after it, so that the chunk does not grow and copy it again.
bool putHistory(iplug::IByteChunk& chunk, const cpn::Document& document, size_t following)
{
    const int32_t unknown = 0;
    const int lengthAt = chunk.Size();
    chunk.Put(&unknown);
    document.appendHistory(chunk.Bytes(), kHistoryEntriesSaved, kMaxHistoryTextBytes, following);
    const size_t length = size_t(chunk.Bytes().size()) - size_t(lengthAt) - 4;
    if (chunk.Bytes().size() > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    const int32_t stored = int32_t(length);
    return chunk.PutAt(&stored, lengthAt);
}

} // namespace

bool Clatterpine::SerializeState(iplug::IByteChunk& chunk)
{
    mirrorParams();
    const std::string projectText = mDocument.save();
    const int32_t percent = cpn::percentToStore(mEditor.zoom);
    if (percent != 100) {
        chunk.Put(&cpn::kZoomMarker);
        chunk.Put(&percent);
    }
    // After the history come the parameter values and the framework's bypass flag.
    const size_t following = size_t(NParams()) * sizeof(double) + sizeof(int32_t);
    return putText(chunk, projectText) && putHistory(chunk, mDocument, following) && SerializeParams(chunk);
}

// Everything that can refuse the state is checked before anything changes.
int Clatterpine::UnserializeState(const iplug::IByteChunk& chunk, int start)
{
    cpn::StateLayout layout;
    if (!cpn::readStateLayout(chunk, start, NParams(), layout) || !mDocument.load(layout.projectText))
        return -1;
    mEditor.clampCursor();
    ++mEditor.reloadCount;
    mEditor.zoom = cpn::zoomFromPercent(layout.percent);
    if (mEditor.resizeWindow)
        mEditor.resizeWindow();
    publishProject();
    mEngine.requestReset();
    const int end = UnserializeParams(chunk, layout.paramsAt);
    if (mirrorParams())
        publishProject();
    if (!mDocument.loadHistory(layout.historyText))
        mDocument.restartHistory(uint32_t(GetParam(cpn::kParamEdit)->Int()));
    return end;
}
