#include "plugin/Clatterpine.h"

#include "plugin/ParameterIndex.h"
#include "plugin/StateLayout.h"
#include "plugin/ZoomPercent.h"

#include <algorithm>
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

} // namespace

bool Clatterpine::SerializeState(iplug::IByteChunk& chunk)
{
    mirrorParams();
    const std::string projectText = mDocument.save();
    const std::string historyText = mDocument.saveHistory(kHistoryEntriesSaved, kMaxHistoryTextBytes);
    chunk.Reserve(int(std::min<size_t>(projectText.size() + historyText.size() + 1024,
        size_t(std::numeric_limits<int>::max()))));
    const int32_t percent = cpn::percentToStore(mEditor.zoom);
    if (percent != 100) {
        chunk.Put(&cpn::kZoomMarker);
        chunk.Put(&percent);
    }
    return putText(chunk, projectText) && putText(chunk, historyText) && SerializeParams(chunk);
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
