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

// The history text is long: it is written into the chunk in place, after a length filled in afterwards.
bool putHistory(iplug::IByteChunk& chunk, const cpn::Document& document)
{
    const int32_t unknown = 0;
    const int lengthAt = chunk.Size();
    chunk.Put(&unknown);
    document.appendHistory(chunk.Bytes(), kHistoryEntriesSaved, kMaxHistoryTextBytes);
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
    return putText(chunk, projectText) && putHistory(chunk, mDocument) && SerializeParams(chunk);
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
